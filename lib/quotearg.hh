// Quoting of byte strings for messages, generated code and file names:
// one engine for every style, results in numbered reusable slots or in
// newly allocated strings.  Every entry point preserves errno.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum quoting_style
{
  literal_quoting_style,      // unchanged
  shell_quoting_style,        // shell quotes only where needed
  shell_always_quoting_style, // always between apostrophes
  c_quoting_style,            // a C string literal
  c_maybe_quoting_style,      // C escapes, quotes only where needed
  escape_quoting_style,       // C escapes, no quotes
  locale_quoting_style,       // the locale's quotation marks
  clocale_quoting_style,      // the same, double quotes as the fallback
  custom_quoting_style        // the options' own marks
};

enum quoting_flags
{
  quoting_flag_elide_nul_bytes = 1,
  quoting_flag_elide_outer_quotes = 2,
  quoting_flag_split_trigraphs = 4
};

struct quoting_options
{
  enum quoting_style style;
  int flags;                     // quoting_flags bits
  uint32_t quote_these_too[8];   // extra bytes to escape, bit c%32 of word c/32
  char const *left_quote;        // custom style only
  char const *right_quote;
};

// The options of quote, quote_n and quote_mem; main sets them at start-up.
extern struct quoting_options quote_quoting_options;

// The style names and values, parallel, the names ended by a null entry.
extern char const *const quoting_style_args[];
extern enum quoting_style const quoting_style_vals[];

// A null options pointer means the module's default (literal) options.
struct quoting_options *clone_quoting_options (struct quoting_options *o);
enum quoting_style get_quoting_style (struct quoting_options const *o);
void set_quoting_style (struct quoting_options *o, enum quoting_style s);
int set_char_quoting (struct quoting_options *o, char c, int i);
int set_quoting_flags (struct quoting_options *o, int i);
void set_custom_quoting (struct quoting_options *o, char const *left_quote,
                         char const *right_quote);

// ARGSIZE SIZE_MAX means ARG is NUL-terminated.
size_t quotearg_buffer (char *buffer, size_t buffersize, char const *arg,
                        size_t argsize, struct quoting_options const *o);
char *quotearg_alloc (char const *arg, size_t argsize,
                      struct quoting_options const *o);
char *quotearg_alloc_mem (char const *arg, size_t argsize, size_t *size,
                          struct quoting_options const *o);

// The results below live in slot N (0 where none is given) until the next
// call that uses the same slot, or quotearg_free.
char *quotearg_n_options (int n, char const *arg, size_t argsize,
                          struct quoting_options const *options);
char *quotearg_n (int n, char const *arg);
char *quotearg_n_mem (int n, char const *arg, size_t argsize);
char *quotearg (char const *arg);
char *quotearg_mem (char const *arg, size_t argsize);
char *quotearg_n_style (int n, enum quoting_style s, char const *arg);
char *quotearg_n_style_mem (int n, enum quoting_style s, char const *arg,
                            size_t argsize);
char *quotearg_style (enum quoting_style s, char const *arg);
char *quotearg_style_mem (enum quoting_style s, char const *arg,
                          size_t argsize);
char *quotearg_char (char const *arg, char ch);
char *quotearg_char_mem (char const *arg, size_t argsize, char ch);
char *quotearg_colon (char const *arg);
char *quotearg_colon_mem (char const *arg, size_t argsize);
char *quotearg_n_custom (int n, char const *left_quote,
                         char const *right_quote, char const *arg);
char *quotearg_n_custom_mem (int n, char const *left_quote,
                             char const *right_quote, char const *arg,
                             size_t argsize);
char *quotearg_custom (char const *left_quote, char const *right_quote,
                       char const *arg);
char *quotearg_custom_mem (char const *left_quote, char const *right_quote,
                           char const *arg, size_t argsize);

// Names between the message quotation marks of quote_quoting_options.
char const *quote_n_mem (int n, char const *arg, size_t argsize);
char const *quote_mem (char const *arg, size_t argsize);
char const *quote_n (int n, char const *arg);
char const *quote (char const *arg);

// Release every slot buffer; the driver's last clean-up step.
void quotearg_free (void);
