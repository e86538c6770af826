m4_dnl c/location-print.m4 - in the trace of a parser with locations
m4_dnl (g4_c_symbol_print, c/common.m4), YY_LOCATION_PRINT.
g4_percent_define_ifdef([api.location.type], [[
/* A location of the user's own type is printed only by a YY_LOCATION_PRINT
   of the user's.  */
# ifndef YY_LOCATION_PRINT
#  define YY_LOCATION_PRINT(File, Loc) ((void) (File), (void) (Loc))
# endif
]], [[
# ifndef YY_LOCATION_PRINT
/* Print a location as LINE.COLUMN, with the end when it differs.  */
static int
yy_location_print_ (FILE *yyo, YYLTYPE const * const yylocp)
{
  int res = 0;
  int end_col = yylocp->last_column != 0 ? yylocp->last_column - 1 : 0;
  if (0 <= yylocp->first_line)
    {
      res += YYFPRINTF (yyo, "%d", yylocp->first_line);
      if (0 <= yylocp->first_column)
        res += YYFPRINTF (yyo, ".%d", yylocp->first_column);
    }
  if (0 <= yylocp->last_line)
    {
      if (yylocp->first_line < yylocp->last_line)
        {
          res += YYFPRINTF (yyo, "-%d", yylocp->last_line);
          if (0 <= end_col)
            res += YYFPRINTF (yyo, ".%d", end_col);
        }
      else if (0 <= end_col && yylocp->first_column < end_col)
        res += YYFPRINTF (yyo, "-%d", end_col);
    }
  return res;
}
#  define YY_LOCATION_PRINT(File, Loc) yy_location_print_ (File, &(Loc))
# endif
]])m4_dnl
