// A main for the fuzz targets where libFuzzer is not available: it runs
// the target once on each file named, or on each file of each directory
// named (in name order), so that the committed corpora run with the
// ordinary tests under the sanitizers.  Exits with 0 when every input ran.
#include <dirent.h>
#include <errno.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

static bool
replay (const std::string &file)
{
  FILE *f = fopen (file.c_str (), "rb");
  // The targets silence the stderr stream; the descriptor still works.
  if (!f)
    {
      dprintf (2, "%s: %s\n", file.c_str (), strerror (errno));
      return false;
    }
  std::vector<uint8_t> data;
  uint8_t buf[4096];
  for (size_t n; (n = fread (buf, 1, sizeof buf, f)) > 0;)
    data.insert (data.end (), buf, buf + n);
  fclose (f);
  LLVMFuzzerTestOneInput (data.data (), data.size ());
  return true;
}

int
main (int argc, char **argv)
{
  LLVMFuzzerInitialize (&argc, &argv);
  bool ok = true;
  for (int i = 1; i < argc; i++)
    {
      std::vector<std::string> files;
      if (DIR *dir = opendir (argv[i]))
        {
          while (dirent *e = readdir (dir))
            if (e->d_name[0] != '.')
              files.push_back (std::string (argv[i]) + "/" + e->d_name);
          closedir (dir);
          std::sort (files.begin (), files.end ());
        }
      else
        files.push_back (argv[i]);
      for (const std::string &file : files)
        ok &= replay (file);
    }
  return ok ? 0 : 1;
}
