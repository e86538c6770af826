// The lookahead stage: reads lr.type and gives the final automaton its
// lookahead sets and goto tables.  LALR(1) is complete; IELR(1) and
// canonical LR(1) are recognised and refused until their passes exist.
#include "ielr.hh"

#include "complain.hh"
#include "lalr.hh"
#include "muscle-tab.hh"
#include "quotearg.hh"
#include "system.hh"
#include "timevar.hh"

enum LrType
{
  LR_TYPE__LALR,
  LR_TYPE__IELR,
  LR_TYPE__CANONICAL_LR
};

static LrType
lr_type_get (void)
{
  char *type = muscle_percent_define_get ("lr.type");
  LrType res = LR_TYPE__LALR;
  if (STREQ (type, "lalr"))
    res = LR_TYPE__LALR;
  else if (STREQ (type, "ielr"))
    res = LR_TYPE__IELR;
  else if (STREQ (type, "canonical-lr"))
    res = LR_TYPE__CANONICAL_LR;
  else
    // The reader checked the value against these three.
    assert (false);
  free (type);
  return res;
}

// Stop the run: the state splitting of IELR(1) and canonical LR(1) is not
// part of the program yet, and LALR(1) tables in their place would
// silently give the user a different parser than asked for.
[[noreturn]] static void
lr_type_unsupported (LrType lr_type)
{
  location loc = muscle_percent_define_get_loc ("lr.type");
  complain (&loc, fatal,
            _("%%define variable %s value %s is not supported yet"),
            quote ("lr.type"),
            quote_n (1, lr_type == LR_TYPE__IELR ? "ielr" : "canonical-lr"));
  abort ();
}

void
ielr (void)
{
  LrType lr_type = lr_type_get ();
  if (lr_type != LR_TYPE__LALR)
    lr_type_unsupported (lr_type);

  // Phase "LALR(1)": LALR(1) lookaheads, or for canonical LR(1) only the
  // goto tables of the LR(0) automaton.
  timevar_push (TV_LALR);
  if (lr_type == LR_TYPE__CANONICAL_LR)
    set_goto_map ();
  else
    lalr ();
  if (lr_type == LR_TYPE__LALR)
    {
      bitsetv_free (goto_follows);
      goto_follows = nullptr;
      timevar_pop (TV_LALR);
      return;
    }
  timevar_pop (TV_LALR);

  // IELR(1) and canonical LR(1) continue here with the phases
  // TV_IELR_PHASE1 (auxiliary tables), TV_IELR_PHASE2 (annotations),
  // TV_IELR_PHASE3 (state splitting) and TV_IELR_PHASE4 (the goto tables
  // and lookaheads of the split automaton).
}
