// Output file names and checked streams: derives every output name from
// the options and the grammar file's name, keeps the registry of the run's
// output files, and opens and closes files so that a failure ends the run.
#include "files.hh"

#include <atomic>
#include <csignal>

#include <error.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "complain.hh"
#include "fatal-signal.hh"
#include "getargs.hh"
#include "quotearg.hh"
#include "system.hh"

const char *spec_outfile = nullptr;
const char *spec_file_prefix = nullptr;
const char *spec_name_prefix = nullptr;

char *spec_verbose_file = nullptr;
char *spec_graph_file = nullptr;
char *spec_xml_file = nullptr;
char *spec_defines_file = nullptr;

char *parser_file_name = nullptr;
char *all_but_ext = nullptr;
char *dir_prefix = nullptr;

uniqstr grammar_file = nullptr;
uniqstr current_file = nullptr;

// Base of the report, graph and XML names: the output name without ".tab"
// and extension.  Lives only inside compute_output_file_names.
static char *all_but_tab_ext = nullptr;

// Extensions of the parser and header files, or null while unknown.
static char *src_extension = nullptr;
static char *header_extension = nullptr;

struct generated_file
{
  char *name;
  bool is_source;                 // a parser or header file, not a report
  volatile sig_atomic_t written;  // this run opened it for writing
};

// Every output of the run so far, in the order it was checked.  A fatal
// signal's clean-up reads them at any moment, so a change makes the new
// state whole before publishing it, and frees the old one only after.
static generated_file *volatile generated_files = nullptr;
static volatile int generated_files_size = 0;


/*-----------------.
| Checked streams. |
`-----------------*/

int
dup_safer (int fd)
{
  return fcntl (fd, F_DUPFD, STDERR_FILENO + 1);
}

FILE *
fopen_safer (const char *file, const char *mode)
{
  FILE *fp = fopen (file, mode);
  if (fp)
    {
      int fd = fileno (fp);
      if (0 <= fd && fd <= STDERR_FILENO)
        {
          int f = dup_safer (fd);
          if (f < 0)
            {
              int e = errno;
              fclose (fp);
              errno = e;
              return nullptr;
            }
          if (fclose (fp) != 0)
            {
              int e = errno;
              close (f);
              errno = e;
              return nullptr;
            }
          fp = fdopen (f, mode);
          if (!fp)
            {
              int e = errno;
              close (f);
              errno = e;
              return nullptr;
            }
        }
    }
  return fp;
}

[[noreturn]] static void
cannot_open (const char *name, int err)
{
  error (EXIT_FAILURE, err, _("%s: cannot open"), quotearg_colon (name));
  abort ();
}

FILE *
xfopen (const char *name, const char *mode)
{
  FILE *res = fopen_safer (name, mode);
  // A directory opens for reading, and its first read fails deep inside
  // a scanner; say what is wrong where the name is known.
  struct stat st;
  if (res && fstat (fileno (res), &st) == 0 && S_ISDIR (st.st_mode))
    {
      fclose (res);
      res = nullptr;
      errno = EISDIR;
    }
  if (!res)
    cannot_open (name, errno);
  return res;
}

void
xfclose (FILE *ptr)
{
  if (!ptr)
    return;
  if (ferror (ptr))
    error (EXIT_FAILURE, 0, _("input/output error"));
  if (fclose (ptr) != 0)
    error (EXIT_FAILURE, errno, _("cannot close file"));
}

FILE *
xfdopen (int fd, const char *mode)
{
  FILE *res = fdopen (fd, mode);
  if (!res)
    error (EXIT_FAILURE, errno, "fdopen");
  return res;
}


/*----------------------.
| File-name functions.  |
`----------------------*/

char *
concat2 (const char *str1, const char *str2)
{
  size_t len1 = strlen (str1);
  size_t len2 = strlen (str2);
  char *res = xcharalloc (len1 + len2 + 1);
  memcpy (res, str1, len1);
  memcpy (res + len1, str2, len2 + 1);
  return res;
}

char *
concatenated_filename (const char *directory, const char *filename,
                       const char *suffix)
{
  if (!suffix)
    suffix = "";
  size_t dirlen = STREQ (directory, ".") ? 0 : strlen (directory);
  bool slash = dirlen && directory[dirlen - 1] != '/';
  size_t filelen = strlen (filename);
  size_t suffixlen = strlen (suffix);
  char *res = static_cast<char *> (malloc (dirlen + slash + filelen
                                           + suffixlen + 1));
  if (!res)
    return nullptr;
  char *p = res;
  memcpy (p, directory, dirlen);
  p += dirlen;
  if (slash)
    *p++ = '/';
  memcpy (p, filename, filelen);
  p += filelen;
  memcpy (p, suffix, suffixlen + 1);
  return res;
}

char *
xconcatenated_filename (const char *directory, const char *filename,
                        const char *suffix)
{
  char *res = concatenated_filename (directory, filename, suffix);
  if (!res)
    xalloc_die ();
  return res;
}

// The last component of NAME: what follows the last '/' that is followed
// by something else (so "a/b/" gives "b/").
static const char *
last_component (const char *name)
{
  const char *base = name;
  bool saw_slash = false;
  while (*base == '/')
    base++;
  for (const char *p = base; *p; p++)
    if (*p == '/')
      saw_slash = true;
    else if (saw_slash)
      {
        base = p;
        saw_slash = false;
      }
  return base;
}

// Split FILE_NAME: *BASE is its last component, *EXT the last '.' of the
// base (or null), *TAB the ".tab" right before *EXT (or null).
static void
file_name_split (const char *file_name, const char **base, const char **tab,
                 const char **ext)
{
  *base = last_component (file_name);
  *ext = strrchr (*base, '.');
  *tab = nullptr;
  if (*ext)
    {
      size_t baselen = *ext - *base;
      if (4 < baselen && memcmp (*ext - 4, ".tab", 4) == 0)
        *tab = *ext - 4;
    }
}

// Fill dir_prefix, all_but_ext, all_but_tab_ext and the extensions that
// the names imply.
static void
compute_file_name_parts ()
{
  const char *base, *tab, *ext;

  if (spec_outfile)
    {
      file_name_split (spec_outfile, &base, &tab, &ext);
      dir_prefix = xstrndup (spec_outfile, base - spec_outfile);
      all_but_ext = ext ? xstrndup (spec_outfile, ext - spec_outfile)
                        : xstrdup (spec_outfile);
      all_but_tab_ext = tab ? xstrndup (spec_outfile, tab - spec_outfile)
                            : xstrdup (all_but_ext);
      if (ext)
        {
          // -o foo.cxx: the header is foo.hxx.
          src_extension = xstrdup (ext);
          header_extension = xstrdup (ext);
          tr (header_extension, 'c', 'h');
          tr (header_extension, 'C', 'H');
        }
    }
  else
    {
      file_name_split (grammar_file, &base, &tab, &ext);
      if (spec_file_prefix)
        {
          dir_prefix = xstrndup (spec_file_prefix,
                                 last_component (spec_file_prefix)
                                 - spec_file_prefix);
          all_but_tab_ext = xstrdup (spec_file_prefix);
        }
      else if (yacc_flag)
        {
          dir_prefix = xstrdup ("");
          all_but_tab_ext = xstrdup ("y");
        }
      else
        {
          // The outputs go to the current directory, whatever directory
          // the grammar is in.
          dir_prefix = xstrdup ("");
          all_but_tab_ext = ext ? xstrndup (base, ext - base)
                                : xstrdup (base);
        }
      all_but_ext = language->add_tab ? concat2 (all_but_tab_ext, ".tab")
                                      : xstrdup (all_but_tab_ext);
      if (ext && !yacc_flag)
        {
          if (STREQ (ext, ".y"))
            {
              src_extension = xstrdup (language->src_extension);
              header_extension = xstrdup (language->header_extension);
            }
          else
            {
              // foo.ypp gives foo.tab.cpp and foo.tab.hpp.
              src_extension = xstrdup (ext);
              tr (src_extension, 'y', 'c');
              tr (src_extension, 'Y', 'C');
              header_extension = xstrdup (ext);
              tr (header_extension, 'y', 'h');
              tr (header_extension, 'Y', 'H');
            }
        }
    }
}

// Default *NAME to all_but_tab_ext followed by SUFFIX, then check it.
static void
report_file_name (char **name, const char *suffix)
{
  if (!*name)
    *name = concat2 (all_but_tab_ext, suffix);
  output_file_name_check (name, false);
}

void
compute_output_file_names ()
{
  compute_file_name_parts ();

  if (!src_extension)
    src_extension = xstrdup (".c");
  if (!header_extension)
    header_extension = xstrdup (".h");

  parser_file_name = spec_outfile ? xstrdup (spec_outfile)
                                  : concat2 (all_but_ext, src_extension);

  if (defines_flag && !spec_defines_file)
    spec_defines_file = concat2 (all_but_ext, header_extension);

  // The order matters: a later name that collides with an earlier one is
  // the one sent to "/dev/null".
  if (graph_flag)
    report_file_name (&spec_graph_file, ".dot");
  if (xml_flag)
    report_file_name (&spec_xml_file, ".xml");
  if (report_flag)
    report_file_name (&spec_verbose_file, ".output");

  free (all_but_tab_ext);
  all_but_tab_ext = nullptr;
  free (src_extension);
  src_extension = nullptr;
  free (header_extension);
  header_extension = nullptr;
}


/*-------------------------.
| The registry of outputs. |
`-------------------------*/

// NAME with its directory resolved ("./a", "a" and "$PWD/a" agree), for
// outputs that do not exist yet; null when the directory does not
// resolve.
static char *
canonical_name (const char *name)
{
  const char *base = last_component (name);
  char *dir = base == name ? xstrdup (".") : xstrndup (name, base - name);
  char *real = realpath (dir, nullptr);
  free (dir);
  if (!real)
    return nullptr;
  char *res = xconcatenated_filename (real, base, nullptr);
  free (real);
  return res;
}

// Whether the names A and B reach the same file.  Text alone is not
// enough: "./g.y", an absolute path, a symbolic or a hard link may all
// name the grammar file, and writing there would destroy it.  Existing
// regular files compare by device and inode; writing to a device or a
// pipe destroys nothing, so two names of one terminal (-o /dev/stdout
// with the grammar on /dev/stdin) are no conflict.  Names of files still
// to be written compare with their directories resolved.
static bool
same_file (const char *a, const char *b)
{
  if (STREQ (a, b))
    return true;
  struct stat sa, sb;
  bool a_exists = stat (a, &sa) == 0;
  bool b_exists = stat (b, &sb) == 0;
  if (a_exists && b_exists)
    return S_ISREG (sa.st_mode)
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (a_exists || b_exists)
    return false;
  char *ca = canonical_name (a);
  char *cb = canonical_name (b);
  bool res = ca && cb && STREQ (ca, cb);
  free (ca);
  free (cb);
  return res;
}

void
output_file_name_check (char **file_name, bool source)
{
  bool conflict = false;
  if (grammar_file && same_file (*file_name, grammar_file))
    {
      complain (nullptr, complaint, _("refusing to overwrite the input file %s"),
                quote (*file_name));
      conflict = true;
    }
  else
    for (int i = 0; i < generated_files_size; i++)
      if (same_file (*file_name, generated_files[i].name))
        {
          complain (nullptr, Wother, _("conflicting outputs to file %s"),
                    quote (*file_name));
          conflict = true;
          break;
        }
  if (conflict)
    {
      free (*file_name);
      *file_name = xstrdup ("/dev/null");
    }
  else
    {
      int size = generated_files_size;
      generated_file *old = generated_files;
      generated_file *files = static_cast<generated_file *>
        (xnmalloc (size + 1, sizeof *files));
      if (size)
        memcpy (files, old, size * sizeof *files);
      files[size].name = xstrdup (*file_name);
      files[size].is_source = source;
      files[size].written = 0;
      std::atomic_signal_fence (std::memory_order_seq_cst);
      generated_files = files;
      std::atomic_signal_fence (std::memory_order_seq_cst);
      generated_files_size = size + 1;
      free (old);
    }
}

// Remove the registered outputs that this run wrote: the sources, and
// the reports too with REPORTS.  Only regular files are removed: a user
// who sends the parser to "/dev/null" or to a pipe with -o must not lose
// the device when the run fails (as root, unlink would remove it).  Runs
// inside the fatal-signal handler too, so it only makes system calls, and
// forgets each file it removed, so that running it again does nothing.
static void
unlink_written_outputs (bool reports)
{
  // The size first: the array it was read with holds at least that many.
  int size = generated_files_size;
  std::atomic_signal_fence (std::memory_order_seq_cst);
  generated_file *files = generated_files;
  for (int i = 0; i < size; i++)
    if (files[i].written && (reports || files[i].is_source))
      {
        struct stat st;
        if (stat (files[i].name, &st) == 0 && S_ISREG (st.st_mode))
          unlink (files[i].name);
        files[i].written = 0;
      }
}

// A run killed by a signal leaves none of its outputs: any of them may be
// cut short, and a partial report misleads more than a missing one.  The
// handler runs with the fatal signals blocked, so a second one waits
// until every file is gone.
static void
unlink_outputs_on_signal (void)
{
  unlink_written_outputs (true);
}

FILE *
output_file_open (const char *file_name)
{
  generated_file *file = nullptr;
  for (int i = generated_files_size - 1; 0 <= i && !file; i--)
    if (STREQ (generated_files[i].name, file_name))
      file = &generated_files[i];
  // Only a regular file, or one still to be made, can ever be removed.
  // Opening anything else (a FIFO waits for its reader) must stay
  // interruptible.
  struct stat st;
  if (!file || (stat (file_name, &st) == 0 && !S_ISREG (st.st_mode)))
    return xfopen (file_name, "w");

  static bool cleanup_registered = false;
  if (!cleanup_registered)
    {
      at_fatal_signal (unlink_outputs_on_signal);
      cleanup_registered = true;
    }
  // A signal between the open and the mark would leave a truncated file
  // behind; one before the open must not remove the user's file.
  block_fatal_signals ();
  FILE *res = fopen_safer (file_name, "w");
  int err = errno;
  if (res)
    file->written = 1;
  unblock_fatal_signals ();
  if (!res)
    cannot_open (file_name, err);
  return res;
}

void
unlink_generated_sources ()
{
  // A fatal signal in the middle would end the run with half the files
  // removed; it waits, then removes the reports as well.
  block_fatal_signals ();
  unlink_written_outputs (false);
  unblock_fatal_signals ();
}

void
output_file_names_free ()
{
  free (all_but_ext);
  all_but_ext = nullptr;
  free (spec_verbose_file);
  spec_verbose_file = nullptr;
  free (spec_graph_file);
  spec_graph_file = nullptr;
  free (spec_xml_file);
  spec_xml_file = nullptr;
  free (spec_defines_file);
  spec_defines_file = nullptr;
  free (parser_file_name);
  parser_file_name = nullptr;
  free (dir_prefix);
  dir_prefix = nullptr;
  int size = generated_files_size;
  generated_file *files = generated_files;
  generated_files_size = 0;
  std::atomic_signal_fence (std::memory_order_seq_cst);
  generated_files = nullptr;
  for (int i = 0; i < size; i++)
    free (files[i].name);
  free (files);
}
