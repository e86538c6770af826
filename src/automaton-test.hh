// Test fixture shared by the unit tests of the lookahead and conflict
// stages: builds a grammar through the grammar model, runs the stages from
// the reduction to the lookaheads, and releases everything afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "complain.hh"
#include "conflicts.hh"
#include "derives.hh"
#include "files.hh"
#include "getargs.hh"
#include "gram.hh"
#include "ielr.hh"
#include "lalr.hh"
#include "LR0.hh"
#include "muscle-tab.hh"
#include "nullable.hh"
#include "quotearg.hh"
#include "reader.hh"
#include "reduce.hh"
#include "state.hh"
#include "symtab.hh"
#include "uniqstr.hh"

class Automaton : public testing::Test
{
protected:
  int line = 1;
  bool built = false;
  bool solved = false;
  uniqstr saved_current_file = nullptr;

  static location
  loc (int line, int c1 = 1, int c2 = 4)
  {
    location res;
    boundary_set (&res.start, uniqstr_new ("g.y"), line, c1);
    boundary_set (&res.end, uniqstr_new ("g.y"), line, c2);
    return res;
  }

  void
  SetUp () override
  {
    uniqstrs_new ();
    muscle_init ();
    complain_init ();
    complaint_status = status_none;
    trace_flag = trace_none;
    report_flag = report_none;
    xml_flag = false;
    glr_parser = false;
    default_prec = true;
    expected_sr_conflicts = expected_rr_conflicts = -1;
    set_custom_quoting (&quote_quoting_options, "'", "'");
    saved_current_file = current_file;
    current_file = uniqstr_new ("g.y");

    nrules = 0;
    nritems = 0;
    reader_builtin_symbols_new ();
  }

  void
  TearDown () override
  {
    if (solved)
      conflicts_free ();
    if (built)
      {
        lalr_free ();
        free (goto_map);
        free (from_state);
        free (to_state);
        goto_map = nullptr;
        from_state = to_state = nullptr;
        nullable_free ();
        derives_free ();
        states_free ();
        reduce_free ();
      }
    print_precedence_warnings ();
    grammar_free ();
    muscle_free ();
    uniqstrs_free ();
    current_file = saved_current_file;
    expected_sr_conflicts = expected_rr_conflicts = -1;
    report_flag = report_none;
    xml_flag = false;
    glr_parser = false;
    trace_flag = trace_none;
    complaint_status = status_none;
  }

  symbol *
  token (const char *name, int prec = 0, assoc a = undef_assoc)
  {
    symbol *s = symbol_get (name, loc (line));
    symbol_class_set (s, token_sym, loc (line), true);
    if (*name == '\'')
      symbol_user_token_number_set (s, (unsigned char) name[1], loc (line));
    if (prec)
      symbol_precedence_set (s, prec, a, loc (line));
    return s;
  }

  // One rule: LHS and its right-hand side, where "%empty" is the
  // directive and "%prec X" gives the rule X's precedence.
  void
  rule (const char *lhs, std::vector<const char *> rhs)
  {
    grammar_current_rule_begin (symbol_get (lhs, loc (line)), loc (line),
                                nullptr);
    int col = 5;
    for (size_t i = 0; i < rhs.size (); ++i)
      {
        location l = loc (line, col, col + 2);
        if (!strcmp (rhs[i], "%empty"))
          grammar_current_rule_empty_set (l);
        else if (!strcmp (rhs[i], "%prec") && i + 1 < rhs.size ())
          grammar_current_rule_prec_set (symbol_get (rhs[++i], l), l);
        else
          grammar_current_rule_symbol_append (symbol_get (rhs[i], l), l,
                                              nullptr);
        col += 4;
      }
    grammar_current_rule_end (loc (line, 1, 20));
    ++line;
  }

  void
  define (const char *variable, const char *value)
  {
    muscle_percent_define_insert (variable, loc (99), muscle_keyword, value,
                                  MUSCLE_PERCENT_DEFINE_GRAMMAR_FILE);
  }

  // Pack the grammar and run the stages up to the lookaheads; with SOLVE,
  // conflict resolution too.
  void
  build (bool solve = true)
  {
    prepare_percent_define_front_end_variables ();
    check_and_convert_grammar ();
    ASSERT_EQ (complaint_status, status_none);
    reduce_grammar ();
    derives_compute ();
    nullable_compute ();
    generate_states ();
    ielr ();
    built = true;
    if (solve)
      {
        conflicts_solve ();
        solved = true;
      }
  }

  symbol_number
  num (const char *tag)
  {
    return symbol_get (tag, empty_location)->number;
  }

  // The tags of the set bits of a lookahead row, space-separated.
  static std::string
  tags (bitset b)
  {
    std::string res;
    for (symbol_number i = 0; i < ntokens; ++i)
      if (bitset_test (b, i))
        {
          if (!res.empty ())
            res += ' ';
          res += symbols[i]->tag;
        }
    return res;
  }

  // The lookahead tokens of the reductions of state S: "rule: tags" each,
  // separated by "; "; "consistent" for a state without rows.
  static std::string
  lookaheads (const state *s)
  {
    const reductions *r = s->reductions;
    if (!r->lookahead_tokens)
      return "consistent";
    std::string res;
    for (int i = 0; i < r->num; ++i)
      {
        if (i)
          res += "; ";
        res += std::to_string (r->rules[i]->number) + ": "
               + tags (r->lookahead_tokens[i]);
      }
    return res;
  }

  // Run F with the standard error stream captured, and return it.
  template <typename Fn>
  static std::string
  stderr_of (Fn f)
  {
    testing::internal::CaptureStderr ();
    f ();
    return testing::internal::GetCapturedStderr ();
  }
};
