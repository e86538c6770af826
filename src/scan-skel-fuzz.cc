// libFuzzer target over the skeleton scanner: each input stands for m4's
// expansion of a skeleton, @-directives and all, and is scanned as the
// output stage scans the pipe.  Every output it names goes to /dev/null
// (as after an error), so that an input cannot write files, and the text
// before the first @output goes to /dev/null too.  See bench/README.md.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "complain.hh"
#include "files.hh"
#include "harness-fuzz.hh"
#include "scan-skel.hh"
#include "system.hh"

// Two internal checks guard what the skeleton, the program's own data,
// promises: a @complain kind from its vocabulary, and locations written
// FILE:LINE.COLUMN.  An input that breaks that promise ends the run here
// as an exit would; any other failed assertion is a finding.  The
// programs are linked with -Wl,--wrap=__assert_fail.
extern "C" [[noreturn]] void __real___assert_fail (const char *assertion,
                                                   const char *file,
                                                   unsigned line,
                                                   const char *function);

extern "C" [[noreturn]] void
__wrap___assert_fail (const char *assertion, const char *file, unsigned line,
                      const char *function)
{
  if ((strstr (function, "boundary_set_from_string")
       && STREQ (assertion, "delim"))
      || (strstr (file, "scan-skel.cc") && strstr (function, "flag")
          && STREQ (assertion, "false")))
    exit (EXIT_FAILURE);
  __real___assert_fail (assertion, file, line, function);
}

// The same goes for the message formats: the skeleton passes at most
// four strings, for as many "%s".  Inputs with any other conversion, or
// more than four, inside a @complain are skipped.
static bool
complain_formats_plain (const char *data, size_t size)
{
  static const char directive[] = "@complain(";
  const size_t dlen = sizeof directive - 1;
  const char *end = data + size;
  for (const char *p = data;
       (p = static_cast<const char *> (memmem (p, end - p, directive, dlen)));)
    {
      int conversions = 0;
      for (p += dlen; p < end;)
        {
          char c = *p++;
          if (c == '@')
            {
              if (p < end && *p++ == ')')
                break;
            }
          else if (c == '%')
            {
              if (p == end || (*p != 's' && *p != '%'))
                return false;
              if (*p++ == 's' && 4 < ++conversions)
                return false;
            }
        }
    }
  return true;
}

static FILE *in;

static void
scan (void)
{
  scan_skel (in);
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool stdout_closed = false;
  if (!stdout_closed)
    {
      if (!freopen ("/dev/null", "w", stdout))
        abort ();
      stdout_closed = true;
    }
  const char *text = reinterpret_cast<const char *> (data);
  if (!complain_formats_plain (text, size))
    return -1;
  // fmemopen refuses an empty buffer.
  in = size ? fmemopen (const_cast<char *> (text), size, "r")
            : fopen ("/dev/null", "r");
  if (!in)
    abort ();
  fuzz_stores_new ();
  complaint_status = status_warning_as_error;
  fuzz_run (scan);
  fclose (in);
  in = nullptr;
  skel_scanner_free ();
  output_file_names_free ();
  fuzz_stores_free ();
  return 0;
}
