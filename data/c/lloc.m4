m4_dnl c/lloc.m4 - the text of g4_c_lloc_default (c/common.m4), which only
m4_dnl parsers with locations write.
[
/* The location of a reduction from the locations of its N right-hand
   side symbols, Rhs[1] to Rhs[N]; an empty one ends where Rhs[0] ends.  */
#ifndef YYLLOC_DEFAULT
# define YYLLOC_DEFAULT(Current, Rhs, N)                                \
  do                                                                    \
    if (N)                                                              \
      {                                                                 \
        (Current).first_line = YYRHSLOC (Rhs, 1).first_line;            \
        (Current).first_column = YYRHSLOC (Rhs, 1).first_column;        \
        (Current).last_line = YYRHSLOC (Rhs, N).last_line;              \
        (Current).last_column = YYRHSLOC (Rhs, N).last_column;          \
      }                                                                 \
    else                                                                \
      {                                                                 \
        (Current).first_line = (Current).last_line =                    \
          YYRHSLOC (Rhs, 0).last_line;                                  \
        (Current).first_column = (Current).last_column =                \
          YYRHSLOC (Rhs, 0).last_column;                                \
      }                                                                 \
  while (0)
#endif
#define YYRHSLOC(Rhs, K) ((Rhs)[K])
]m4_dnl
