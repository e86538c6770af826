// Lists of symbol and type-tag nodes: declaration operands and the rule
// chain.  A node owns its named reference and, for a type node, its
// private type record; symbols and code texts belong to others.
#include "symlist.hh"

#include <cstdlib>

#include "complain.hh"
#include "system.hh"

/*--------------------------------------------------------------------.
| Nodes and rule attributes come from blocks of their own: a grammar     |
| has hundreds of thousands of nodes, made one at a time and released    |
| together.  A released record waits on a free list for reuse; the       |
| blocks go back once none of their records is in use.                   |
`--------------------------------------------------------------------*/

namespace {

struct pool_block
{
  pool_block *next;
};

struct pool
{
  size_t record_size;
  pool_block *blocks;
  char *fresh;            // the unused rest of the newest block
  char *fresh_end;
  void *free_records;     // each one's first word links to the next
  size_t live;
};

} // namespace

static size_t const pool_block_size = 64 * 1024;

static pool node_pool = { sizeof (symbol_list), nullptr, nullptr, nullptr,
                          nullptr, 0 };
static pool attrs_pool = { sizeof (rule_attributes), nullptr, nullptr,
                           nullptr, nullptr, 0 };

// Under AddressSanitizer every record is a heap block of its own, so
// that a node used after its release is still caught.
#ifdef __SANITIZE_ADDRESS__
static bool const pool_checked = true;
#else
static bool const pool_checked = false;
#endif

static void *
pool_alloc (pool *p)
{
  if (pool_checked)
    return xmalloc (p->record_size);
  ++p->live;
  if (void *r = p->free_records)
    {
      p->free_records = *static_cast<void **> (r);
      return r;
    }
  if (size_t (p->fresh_end - p->fresh) < p->record_size)
    {
      // Records are laid out after the header at pointer alignment, and
      // both record types are multiples of it.
      pool_block *b
        = static_cast<pool_block *> (xmalloc (pool_block_size));
      b->next = p->blocks;
      p->blocks = b;
      p->fresh = reinterpret_cast<char *> (b) + sizeof *b;
      p->fresh_end = reinterpret_cast<char *> (b) + pool_block_size;
    }
  void *r = p->fresh;
  p->fresh += p->record_size;
  return r;
}

static void
pool_release (pool *p, void *r)
{
  if (pool_checked)
    {
      free (r);
      return;
    }
  *static_cast<void **> (r) = p->free_records;
  p->free_records = r;
  if (--p->live)
    return;
  for (pool_block *b = p->blocks, *next; b; b = next)
    {
      next = b->next;
      free (b);
    }
  p->blocks = nullptr;
  p->fresh = p->fresh_end = nullptr;
  p->free_records = nullptr;
}

// A node at LOC without rule attributes; the constructors fill in the
// content.
static symbol_list *
symbol_list_node_new (location loc)
{
  symbol_list *res = static_cast<symbol_list *> (pool_alloc (&node_pool));
  res->is_value_used = false;
  res->location = loc;
  res->named_ref = nullptr;
  res->midrule = nullptr;
  res->attrs = nullptr;
  res->next = nullptr;
  return res;
}

symbol_list *
symbol_list_sym_new (symbol *sym, location loc)
{
  symbol_list *res = symbol_list_node_new (loc);
  res->content_type = SYMLIST_SYMBOL;
  res->content.sym = sym;
  return res;
}

symbol_list *
symbol_list_rule_new (symbol *lhs, location loc)
{
  symbol_list *res = symbol_list_sym_new (lhs, loc);
  rule_attributes *a
    = static_cast<rule_attributes *> (pool_alloc (&attrs_pool));
  a->sym_loc = loc;
  a->midrule_parent_rule = nullptr;
  a->midrule_parent_rhs_index = 0;
  a->midrule_parent_node = nullptr;
  code_props_none_init (&a->action_props);
  a->directives = nullptr;
  res->attrs = a;
  return res;
}

const rule_directives rule_directives_none = {};

location
symbol_list_sym_loc (const symbol_list *node)
{
  return node->attrs ? node->attrs->sym_loc : node->location;
}

const rule_directives *
symbol_list_directives (const symbol_list *node)
{
  return node->attrs->directives ? node->attrs->directives
                                 : &rule_directives_none;
}

rule_directives *
symbol_list_directives_get (symbol_list *node)
{
  rule_attributes *a = node->attrs;
  if (!a->directives)
    {
      a->directives = XMALLOC (rule_directives);
      *a->directives = rule_directives_none;
    }
  return a->directives;
}

symbol_list *
symbol_list_type_new (uniqstr type_name, location loc)
{
  symbol_list *res = symbol_list_node_new (loc);
  res->content_type = SYMLIST_TYPE;
  res->content.sem_type = XMALLOC (semantic_type);
  res->content.sem_type->tag = type_name;
  res->content.sem_type->location = loc;
  res->content.sem_type->status = undeclared;
  for (int i = 0; i < CODE_PROPS_SIZE; ++i)
    code_props_none_init (&res->content.sem_type->props[i]);
  return res;
}

// The list last appended to and its last node, so that building a long
// declaration list node by node stays linear.  Any release forgets them.
static symbol_list *append_head = nullptr;
static symbol_list *append_tail = nullptr;

symbol_list *
symbol_list_append (symbol_list *list, symbol_list *node)
{
  if (!list)
    return node;
  symbol_list *last = list == append_head && append_tail ? append_tail : list;
  while (last->next)
    last = last->next;
  last->next = node;
  append_head = list;
  append_tail = node;
  return list;
}

symbol_list *
symbol_list_prepend (symbol_list *list, symbol_list *node)
{
  node->next = list;
  return node;
}

void
symbol_list_free (symbol_list *list)
{
  append_head = append_tail = nullptr;
  while (list)
    {
      symbol_list *next = list->next;
      named_ref_free (list->named_ref);
      if (list->attrs)
        {
          named_ref_free (list->attrs->action_props.named_ref);
          free (list->attrs->directives);
          pool_release (&attrs_pool, list->attrs);
        }
      if (list->content_type == SYMLIST_TYPE)
        free (list->content.sem_type);
      pool_release (&node_pool, list);
      list = next;
    }
}

int
symbol_list_length (const symbol_list *l)
{
  int res = 0;
  for (; l && !(l->content_type == SYMLIST_SYMBOL && !l->content.sym);
       l = l->next)
    ++res;
  return res;
}

bool
symbol_list_null (const symbol_list *node)
{
  return !node
         || (node->content_type == SYMLIST_SYMBOL && !node->content.sym);
}

symbol_list *
symbol_list_n_get (symbol_list *l, int n)
{
  if (n < 0)
    return nullptr;
  for (int i = 0; i < n; ++i)
    {
      l = l->next;
      if (symbol_list_null (l))
        return nullptr;
    }
  return l;
}

uniqstr
symbol_list_n_type_name_get (symbol_list *l, location loc, int n)
{
  l = symbol_list_n_get (l, n);
  if (!l)
    {
      complain (&loc, complaint, _("invalid $ value: $%d"), n);
      return nullptr;
    }
  assert (l->content_type == SYMLIST_SYMBOL);
  return l->content.sym->type_name;
}

void
symbol_list_code_props_set (symbol_list *node, code_props_type kind,
                            const code_props *code)
{
  switch (node->content_type)
    {
    case SYMLIST_SYMBOL:
      symbol_code_props_set (node->content.sym, kind, code);
      if (node->content.sym->status == undeclared)
        node->content.sym->status = used;
      break;
    case SYMLIST_TYPE:
      semantic_type_code_props_set (
        semantic_type_get (node->content.sem_type->tag, &node->location),
        kind, code);
      break;
    }
}

void
symbol_list_syms_print (const symbol_list *l, FILE *f)
{
  const char *sep = "";
  for (; l && !symbol_list_null (l); l = l->next)
    {
      fputs (sep, f);
      switch (l->content_type)
        {
        case SYMLIST_SYMBOL:
          fputs ("symbol: ", f);
          symbol_print (l->content.sym, f);
          break;
        case SYMLIST_TYPE:
          fprintf (f, "type: <%s>", l->content.sem_type->tag);
          break;
        }
      fputs (l->is_value_used ? " used" : " unused", f);
      sep = ", ";
    }
}
