m4_dnl c++/location.m4 - the classes position and location of a C++
m4_dnl parser with %locations: written in its header (in the parser file
m4_dnl without one) or, with %define api.location.file "FILE", in a header
m4_dnl of their own.  %define api.location.type {TYPE} uses the user's type
m4_dnl instead, and then none of this is written.

m4_dnl g4_cxx_own_location_if(IF-OWN, IF-USER): whether the locations are of
m4_dnl the parser's own class.
m4_define([g4_cxx_own_location_if],
[g4_locations_if([g4_percent_define_ifdef([api.location.type], [$2], [$1])], [$2])])

m4_dnl g4_cxx_location_file: the header of the classes, or empty to write
m4_dnl them inline; read only where the classes are written.
m4_define([g4_cxx_location_file],
[g4_cxx_own_location_if([m4_if(g4_percent_define_get([api.location.file], [none]), [none], [],
                               [g4_percent_define_get([api.location.file])])])])

m4_dnl g4_cxx_location_path: where that header is written: beside the
m4_dnl parser unless its name is absolute.
m4_define([g4_cxx_location_path],
[m4_if(m4_index(g4_cxx_location_file, [/]), [0], [], [g4_dir_prefix])[]g4_cxx_location_file])

m4_define([g4_cxx_location_classes],
[[/* A point in an input file: the file's name (null for none), its line
   and its column, both counted from 1.  */
class position
{
public:
  typedef std::string filename_type;
  typedef int counter_type;

  explicit position (filename_type* f = nullptr, counter_type l = 1,
                     counter_type c = 1)
    : filename (f), line (l), column (c)
  {}

  /* Moves to file F, line L, column C.  */
  void initialize (filename_type* f = nullptr, counter_type l = 1,
                   counter_type c = 1)
  {
    filename = f;
    line = l;
    column = c;
  }

  /* Moves COUNT lines down, to the first column.  */
  void lines (counter_type count = 1)
  {
    if (count)
      {
        column = 1;
        line = add_ (line, count, 1);
      }
  }

  /* Moves COUNT columns right (left when negative).  */
  void columns (counter_type count = 1)
  {
    column = add_ (column, count, 1);
  }

  filename_type* filename;
  counter_type line;
  counter_type column;

private:
  /* LHS + RHS, at least MIN.  */
  static counter_type add_ (counter_type lhs, counter_type rhs, counter_type min)
  {
    return lhs + rhs < min ? min : lhs + rhs;
  }
};

inline position& operator+= (position& res, position::counter_type width)
{
  res.columns (width);
  return res;
}

inline position operator+ (position res, position::counter_type width)
{
  return res += width;
}

inline position& operator-= (position& res, position::counter_type width)
{
  return res += -width;
}

inline position operator- (position res, position::counter_type width)
{
  return res -= width;
}

/* Two positions are equal when their files have the same name.  */
inline bool operator== (const position& pos1, const position& pos2)
{
  return (pos1.line == pos2.line && pos1.column == pos2.column
          && (pos1.filename == pos2.filename
              || (pos1.filename && pos2.filename
                  && *pos1.filename == *pos2.filename)));
}

inline bool operator!= (const position& pos1, const position& pos2)
{
  return !(pos1 == pos2);
}

/* Prints FILE:LINE.COLUMN, without "FILE:" when there is no file.  */
template <typename YYChar>
std::basic_ostream<YYChar>&
operator<< (std::basic_ostream<YYChar>& ostr, const position& pos)
{
  if (pos.filename)
    ostr << *pos.filename << ':';
  return ostr << pos.line << '.' << pos.column;
}

/* A span of an input file, from BEGIN to END, the position just after its
   last character.  */
class location
{
public:
  typedef position::filename_type filename_type;
  typedef position::counter_type counter_type;

  location (const position& b, const position& e)
    : begin (b), end (e)
  {}

  explicit location (const position& p = position ())
    : begin (p), end (p)
  {}

  explicit location (filename_type* f, counter_type l = 1, counter_type c = 1)
    : begin (f, l, c), end (f, l, c)
  {}

  /* An empty span at file F, line L, column C.  */
  void initialize (filename_type* f = nullptr, counter_type l = 1,
                   counter_type c = 1)
  {
    begin.initialize (f, l, c);
    end = begin;
  }

  /* An empty span where this one ends: the start of the next token.  */
  void step ()
  {
    begin = end;
  }

  /* Extends the span by COUNT columns.  */
  void columns (counter_type count = 1)
  {
    end += count;
  }

  /* Extends the span by COUNT lines.  */
  void lines (counter_type count = 1)
  {
    end.lines (count);
  }

  position begin;
  position end;
};

/* The span of both, when END follows RES.  */
inline location& operator+= (location& res, const location& end)
{
  res.end = end.end;
  return res;
}

inline location operator+ (location res, const location& end)
{
  return res += end;
}

inline location& operator+= (location& res, location::counter_type width)
{
  res.columns (width);
  return res;
}

inline location operator+ (location res, location::counter_type width)
{
  return res += width;
}

inline location& operator-= (location& res, location::counter_type width)
{
  return res += -width;
}

inline location operator- (location res, location::counter_type width)
{
  return res -= width;
}

inline bool operator== (const location& loc1, const location& loc2)
{
  return loc1.begin == loc2.begin && loc1.end == loc2.end;
}

inline bool operator!= (const location& loc1, const location& loc2)
{
  return !(loc1 == loc2);
}

/* Prints the span as gorsk prints its own: FILE:LINE.COLUMN for one
   character, then -COLUMN when it ends further on the line, -LINE.COLUMN
   when it ends on a later line, -FILE:LINE.COLUMN in another file; the
   end is the column of the last character.  Without a file name, FILE:
   is left out; a negative line or column is left out.  */
template <typename YYChar>
std::basic_ostream<YYChar>&
operator<< (std::basic_ostream<YYChar>& ostr, const location& loc)
{
  location::counter_type end_col = loc.end.column != 0 ? loc.end.column - 1 : 0;
  if (loc.begin.filename)
    {
      ostr << *loc.begin.filename;
      if (0 <= loc.begin.line)
        ostr << ':';
    }
  if (0 <= loc.begin.line)
    {
      ostr << loc.begin.line;
      if (0 <= loc.begin.column)
        ostr << '.' << loc.begin.column;
    }
  if (loc.end.filename
      && (!loc.begin.filename || *loc.begin.filename != *loc.end.filename))
    {
      ostr << '-' << *loc.end.filename;
      if (0 <= loc.end.line)
        {
          ostr << ':' << loc.end.line;
          if (0 <= end_col)
            ostr << '.' << end_col;
        }
    }
  else if (0 <= loc.end.line)
    {
      if (loc.begin.line < loc.end.line)
        {
          ostr << '-' << loc.end.line;
          if (0 <= end_col)
            ostr << '.' << end_col;
        }
      else if (0 <= end_col && loc.begin.column < end_col)
        ostr << '-' << end_col;
    }
  return ostr;
}
]])

m4_dnl g4_cxx_location_header: the header of the classes, when they have a
m4_dnl file of their own.
m4_define([g4_cxx_location_header],
[g4_cxx_title([[Positions and locations of the parser]])[
#ifndef ]g4_cxx_header_guard(g4_cxx_location_file)[
# define ]g4_cxx_header_guard(g4_cxx_location_file)[

#include <ostream>
#include <string>

]g4_cxx_namespace_open[

]g4_cxx_location_classes[
]g4_cxx_namespace_close[

#endif /* !]g4_cxx_header_guard(g4_cxx_location_file)[ */
]])
