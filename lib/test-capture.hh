// For the unit tests: what a function prints on a stream, as a string.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <functional>
#include <string>

inline std::string
capture (const std::function<void (FILE *)> &print)
{
  char *buf = nullptr;
  size_t size = 0;
  FILE *out = open_memstream (&buf, &size);
  print (out);
  fclose (out);
  std::string res (buf, size);
  free (buf);
  return res;
}
