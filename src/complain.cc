// Diagnostics: decides whether a diagnostic is an error, a warning or
// nothing, prints it with its location, severity, category and caret line,
// and keeps the warning settings and the run's complaint status.
#include "complain.hh"

#include "system.hh"

#include "argmatch.hh"
#include "files.hh"
#include "getargs.hh"
#include "progname.hh"
#include "quotearg.hh"

err_status complaint_status = status_none;
bool warnings_are_errors = false;

// The order matters: it is the order of severities (a diagnostic takes
// the highest of its categories), and only warning and above print.
enum severity
{
  severity_disabled = 0,
  severity_unset = 1,
  severity_warning = 2,
  severity_error = 3,
  severity_fatal = 4
};

// Whether a category's warnings are made errors.
enum errority
{
  errority_unset = 0,
  errority_disabled = 1,
  errority_enabled = 2
};

enum { warnings_size = 8 };   // the categories occupy bits 0 to 7
static warnings const category_mask = static_cast<warnings> (0xFF);

static severity warnings_flag[warnings_size];
static errority errority_flag[warnings_size];

// The counter of the group the diagnostic being issued belongs to.
static unsigned *indent_ptr = nullptr;

char const *const warnings_args[] =
{
  "none",
  "midrule-values",
  "yacc",
  "conflicts-sr",
  "conflicts-rr",
  "deprecated",
  "empty-rule",
  "precedence",
  "other",
  "all",
  "error",
  "everything",
  nullptr
};

warnings const warnings_types[] =
{
  Wnone,
  Wmidrule_values,
  Wyacc,
  Wconflicts_sr,
  Wconflicts_rr,
  Wdeprecated,
  Wempty_rule,
  Wprecedence,
  Wother,
  Wall,
  Werror,
  Weverything
};

static_assert (ARRAY_CARDINALITY (warnings_args)
               == ARRAY_CARDINALITY (warnings_types) + 1,
               "every -W key has a value");

void
complain_init (void)
{
  warnings const warnings_default
    = Wconflicts_sr | Wconflicts_rr | Wdeprecated | Wother;
  for (int b = 0; b < warnings_size; ++b)
    {
      warnings_flag[b] = warnings_default & (1 << b)
                           ? severity_warning : severity_unset;
      errority_flag[b] = errority_unset;
    }
}

void
warning_argmatch (char const *arg, size_t no, size_t err)
{
  int value = XARGMATCH ("--warning", arg + no + err,
                         warnings_args, warnings_types);

  // "none" is "no-everything", and "no-none" is "everything".
  if (value == Wnone)
    {
      value = Weverything;
      no = !no;
    }

  for (int b = 0; b < warnings_size; ++b)
    if (value & (1 << b))
      {
        if (err && no)
          errority_flag[b] = errority_disabled;
        else if (err)
          {
            errority_flag[b] = errority_enabled;
            warnings_flag[b] = severity_warning;
          }
        else if (no)
          warnings_flag[b] = severity_disabled;
        else
          warnings_flag[b] = severity_warning;
      }
}

void
warnings_argmatch (char *args)
{
  if (!args)
    {
      warning_argmatch ("all", 0, 0);
      return;
    }
  for (char *arg = args; arg;)
    {
      char *comma = strchr (arg, ',');
      if (comma)
        *comma = '\0';
      if (!*arg)
        ;
      else if (STREQ (arg, "error"))
        warnings_are_errors = true;
      else if (STREQ (arg, "no-error"))
        warnings_are_errors = false;
      else
        {
          size_t no = STRPREFIX_LIT ("no-", arg) ? 3 : 0;
          size_t err = STRPREFIX_LIT ("error=", arg + no) ? 6 : 0;
          warning_argmatch (arg, no, err);
        }
      arg = comma ? comma + 1 : nullptr;
    }
}

bool
warning_is_unset (warnings flags)
{
  for (int b = 0; b < warnings_size; ++b)
    if (flags & (1 << b) && warnings_flag[b] != severity_unset)
      return false;
  return true;
}

static severity
warning_severity (warnings flags)
{
  if (flags & fatal)
    return severity_fatal;
  if (flags & complaint)
    return severity_error;
  severity res = severity_disabled;
  for (int b = 0; b < warnings_size; ++b)
    if (flags & (1 << b))
      {
        if (res < warnings_flag[b])
          res = warnings_flag[b];
        if (res == severity_warning
            && (errority_flag[b] == errority_enabled
                || (warnings_are_errors
                    && errority_flag[b] != errority_disabled)))
          res = severity_error;
      }
  return res;
}

// " [-Wkey]" or " [-Werror=key]" for the first key of the table that
// names one of the diagnostic's categories.  Only the category bits take
// part: the markers (no_caret in particular) lie inside the value of "all"
// and would otherwise give a plain error the suffix [-Wall].
static void
warnings_print_categories (warnings flags, FILE *out)
{
  warnings cats = flags & category_mask;
  for (size_t i = 0; warnings_args[i]; ++i)
    if (cats & warnings_types[i])
      {
        bool err = warning_severity (warnings_types[i]) == severity_error;
        fprintf (out, " [-W%s%s]", err ? "error=" : "", warnings_args[i]);
        return;
      }
}

static void
error_message (location const *loc, warnings flags, char const *prefix,
               char const *message, va_list args)
{
  unsigned pos = 0;
  if (loc)
    pos += location_print (*loc, stderr);
  else
    {
      char const *file = current_file ? current_file : program_name;
      if (!file)
        file = "";
      fputs (file, stderr);
      pos += strlen (file);
    }
  fputs (": ", stderr);
  pos += 2;

  if (indent_ptr)
    {
      if (!*indent_ptr)
        *indent_ptr = pos;
      else
        {
          if (pos < *indent_ptr)
            fprintf (stderr, "%*s", *indent_ptr - pos, "");
          prefix = nullptr;
        }
    }
  if (prefix)
    fprintf (stderr, "%s: ", prefix);

  vfprintf (stderr, message, args);
  if (!(flags & silent))
    warnings_print_categories (flags, stderr);

  size_t len = strlen (message);
  if (2 <= len && STREQ (message + len - 2, ": "))
    {
      fflush (stderr);
      return;
    }
  putc ('\n', stderr);
  fflush (stderr);
  if (loc && feature_flag & feature_caret && !(flags & no_caret))
    location_caret (*loc, stderr);
  fflush (stderr);
}

static void
complains (location const *loc, warnings flags, char const *message,
           va_list args)
{
  // A location without a file (such as empty_location) says nothing.
  if (loc && !loc->start.file)
    loc = nullptr;

  severity s = warning_severity (flags);
  if (flags & complaint && complaint_status < status_complaint)
    complaint_status = status_complaint;

  if (severity_warning <= s)
    {
      char const *prefix = s == severity_fatal ? _("fatal error")
                           : s == severity_error ? _("error")
                           : _("warning");
      if (severity_error <= s && complaint_status == status_none)
        complaint_status = status_warning_as_error;
      error_message (loc, flags, prefix, message, args);
    }

  if (flags & fatal)
    exit (EXIT_FAILURE);
}

void
complain (location const *loc, warnings flags, char const *message, ...)
{
  va_list args;
  va_start (args, message);
  complains (loc, flags, message, args);
  va_end (args);
}

void
complain_indent (location const *loc, warnings flags, unsigned *indent,
                 char const *message, ...)
{
  va_list args;
  indent_ptr = indent;
  va_start (args, message);
  complains (loc, flags, message, args);
  va_end (args);
  indent_ptr = nullptr;
}

// The skeleton's formats come from data files; missing arguments are
// passed as empty strings so that a format asking for more than it was
// given reads nothing undefined.
void
complain_args (location const *loc, warnings w, unsigned *indent,
               int argc, char *argv[])
{
  if (argc < 1 || 5 < argc)
    {
      complain (loc, fatal, "too many arguments for complains");
      return;
    }
  char const *format = _(argv[0]);
  if (argc == 1)
    {
      complain_indent (loc, w, indent, "%s", format);
      return;
    }
  char const *a[4] = { "", "", "", "" };
  for (int i = 1; i < argc; ++i)
    a[i - 1] = argv[i];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  complain_indent (loc, w, indent, format, a[0], a[1], a[2], a[3]);
#pragma GCC diagnostic pop
}

void
deprecated_directive (location const *loc, char const *obsolete,
                      char const *updated)
{
  if (feature_flag & feature_caret)
    complain (loc, Wdeprecated, _("deprecated directive, use %s"),
              quote_n (1, updated));
  else
    complain (loc, Wdeprecated, _("deprecated directive: %s, use %s"),
              quote (obsolete), quote_n (1, updated));
}

void
duplicate_directive (char const *directive, location first,
                     location second)
{
  unsigned indent = 0;
  complain_indent (&second, complaint, &indent,
                   _("only one %s allowed per rule"), directive);
  indent += 4;
  complain_indent (&first, complaint, &indent, _("previous declaration"));
}
