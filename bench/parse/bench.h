/* What a grammar of the parser-speed benchmark gives the driver.  Each
   generated parser file defines one such record, named BENCH_GRAMMAR
   (bench_grammar unless the build says otherwise), so that two parsers of
   the same grammar, written by two builds of gorsk with two prefixes, can
   be timed in one program.  */

#ifndef BENCH_H
#define BENCH_H

#ifndef BENCH_GRAMMAR
# define BENCH_GRAMMAR bench_grammar
#endif

struct bench_grammar
{
  /* Puts the scanner at the start of INPUT, NUL-terminated.  */
  void (*start) (const char *input);
  /* Reads one token; 0 at the end.  */
  int (*lex) (void);
  /* Parses the whole input; returns the parser's status.  */
  int (*parse) (void);
  /* A figure of what the actions made, which tells one parse from
     another.  */
  long (*result) (void);
};

#endif
