// libFuzzer target over the action-code translator: the first byte of an
// input chooses the kind of code and what the grammar declared so far,
// the rest is the code, translated as a prologue, a %printer or an action
// of one fixed rule with typed and named symbols and a mid-rule action,
// so that $$, $N, $name, $[name], $<tag>N, @N and their tails all meet
// symbols to resolve against.  See bench/README.md.
#include <cstdint>
#include <cstring>
#include <string>

#include "complain.hh"
#include "files.hh"
#include "harness-fuzz.hh"
#include "named-ref.hh"
#include "reader.hh"
#include "scan-code.hh"
#include "symlist.hh"
#include "symtab.hh"
#include "uniqstr.hh"

// The first byte: the kind of code in its two low bits, then whether a
// %union and a type tag were seen.
enum
{
  KIND_MASK = 3,
  KIND_PLAIN = 0,
  KIND_SYMBOL_ACTION = 1,
  KIND_RULE_ACTION = 2,
  KIND_MIDRULE_ACTION = 3,
  UNION_SEEN = 4,
  TAG_SEEN = 8
};

static location
at (int line, int column)
{
  location res;
  boundary_set (&res.start, uniqstr_new ("in.y"), line, column);
  res.end = res.start;
  res.end.column += 4;
  return res;
}

// exp: exp[left] '+' term a.b-c $@1[mid] exp, with exp and term typed;
// $@1 is the mid-rule action.  Returns the rule; *MIDRULE is $@1's.
static symbol_list *
make_rule (symbol_list **midrule)
{
  struct
  {
    const char *tag, *type, *name;
  } const words[] = {
    { "exp", "ival", nullptr }, { "exp", nullptr, "left" },
    { "'+'", nullptr, nullptr }, { "term", "tval", nullptr },
    { "a.b-c", nullptr, nullptr }, { "$@1", nullptr, "mid" },
    { "exp", nullptr, nullptr },
  };
  symbol_list *rule = nullptr;
  int column = 1;
  for (auto const &w : words)
    {
      symbol *sym = symbol_get (w.tag, at (1, column));
      if (w.type)
        symbol_type_set (sym, uniqstr_new (w.type), at (1, column));
      symbol_list *node = rule ? symbol_list_sym_new (sym, at (1, column))
                               : symbol_list_rule_new (sym, at (1, column));
      if (w.name)
        node->named_ref = named_ref_new (uniqstr_new (w.name),
                                         at (1, column + 4));
      rule = symbol_list_append (rule, node);
      column += 10;
    }
  symbol_list_append (rule, symbol_list_sym_new (nullptr, at (1, column)));
  rule->location = at (1, 1);

  int pos = 5;
  symbol_list *node = symbol_list_n_get (rule, pos);
  symbol_list *mid = symbol_list_rule_new (node->content.sym, node->location);
  symbol_list_append (mid, symbol_list_sym_new (nullptr, node->location));
  mid->location = node->location;
  mid->attrs->midrule_parent_rule = rule;
  mid->attrs->midrule_parent_rhs_index = pos;
  mid->attrs->midrule_parent_node = node;
  node->midrule = mid;
  *midrule = mid;
  return rule;
}

static int kind;
static std::string code;
static symbol_list *rule;
static symbol_list *midrule;

static void
translate (void)
{
  code_props props;
  location loc = at (2, 1);
  if (kind >= KIND_RULE_ACTION)
    rule = make_rule (&midrule);
  switch (kind)
    {
    case KIND_PLAIN:
      code_props_plain_init (&props, code.c_str (), loc);
      break;
    case KIND_SYMBOL_ACTION:
      code_props_symbol_action_init (&props, code.c_str (), loc);
      break;
    case KIND_RULE_ACTION:
      code_props_rule_action_init (&props, code.c_str (), loc, rule,
                                   nullptr, false);
      break;
    case KIND_MIDRULE_ACTION:
      code_props_rule_action_init (&props, code.c_str (), loc, midrule,
                                   nullptr, false);
      break;
    }
  code_props_translate_code (&props);
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  kind = data[0] & KIND_MASK;
  // The translator reads a string: a NUL ends the code.
  code.assign (reinterpret_cast<const char *> (data + 1), size - 1);
  code.resize (strlen (code.c_str ()));

  fuzz_stores_new ();
  symbols_new ();
  union_seen = data[0] & UNION_SEEN;
  tag_seen = data[0] & TAG_SEEN;
  current_file = uniqstr_new ("in.y");
  fuzz_run (translate);
  symbol_list_free (midrule);
  symbol_list_free (rule);
  midrule = rule = nullptr;
  fuzz_stores_free ();
  return 0;
}
