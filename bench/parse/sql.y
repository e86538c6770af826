/* The second grammar of the parser-speed benchmark: a small SQL-like
   language (queries with joins, subqueries and window functions, insert,
   update, delete, the definition of tables, indexes and views,
   transactions), read from a file into memory.  Its scanner is a real one
   (keywords in any case, comments, quoted names and strings, locations),
   and its actions build a syntax tree in an arena that each statement
   releases when it is done.  make-sql.py writes inputs; driver.c runs
   it.  */

%define api.pure full
%define parse.error verbose
%locations

%code requires {
struct node;
struct list;
}

%code {
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench.h"

/* The syntax tree: names, numbers and strings point into the input.  */
struct node
{
  int kind;
  int line;
  const char *text;
  long len;
  struct node *kid[4];
  struct node *next;          /* In a list.  */
};

/* A list being built, with its last element for appending.  */
struct list
{
  struct node *head;
  struct node *tail;
  long len;
};

enum
{
  N_NAME = 1, N_QNAME, N_INT, N_NUM, N_STR, N_NULL, N_TRUE, N_FALSE,
  N_PARAM, N_STAR, N_BINARY, N_UNARY, N_ISNULL, N_BETWEEN, N_IN, N_INSEL,
  N_LIKE, N_EXISTS, N_SUBQUERY, N_CASE, N_WHEN, N_CAST, N_CALL, N_WINDOW,
  N_COLLATE, N_LIST, N_SELECT, N_COMPOUND, N_CORE, N_RESULT, N_JOIN,
  N_TABLE, N_ORDER, N_LIMIT, N_CTE, N_WITH, N_INSERT, N_UPDATE, N_ASSIGN,
  N_DELETE, N_CREATE, N_COLUMN, N_TYPE, N_CONSTRAINT, N_FKEY, N_INDEX,
  N_VIEW, N_DROP, N_ALTER, N_TX
};

/* The arena of the statement being parsed, and what the trees add up to:
   the order in which the nodes are made tells one parse from another.  */
static char *arena;
static size_t arena_size, arena_used;
static long statements, nodes;
/* Unsigned, so that it wraps.  */
static unsigned long checksum;

static void *
allocate (size_t size)
{
  void *p;
  if (arena_size < arena_used + size)
    {
      fprintf (stderr, "statement too large\n");
      exit (2);
    }
  p = arena + arena_used;
  arena_used += size;
  return p;
}

static struct node *
node (int kind, struct node *a, struct node *b, struct node *c)
{
  struct node *n = (struct node *) allocate (sizeof *n);
  memset (n, 0, sizeof *n);
  n->kind = kind;
  n->kid[0] = a;
  n->kid[1] = b;
  n->kid[2] = c;
  nodes++;
  checksum = checksum * 31 + kind;
  return n;
}

static struct node *
leaf (int kind, const char *text, long len)
{
  struct node *n = node (kind, NULL, NULL, NULL);
  n->text = text;
  n->len = len;
  return n;
}

/* An operator node: the operator's token number is its text length.  */
static struct node *
op (int kind, int token, struct node *a, struct node *b)
{
  struct node *n = node (kind, a, b, NULL);
  n->len = token;
  return n;
}

static struct list *
list1 (struct node *n)
{
  struct list *l = (struct list *) allocate (sizeof *l);
  l->head = l->tail = n;
  l->len = 1;
  return l;
}

/* L with N at its end; L may be null, for the empty list.  */
static struct list *
append (struct list *l, struct node *n)
{
  if (!l)
    return list1 (n);
  l->tail->next = n;
  l->tail = n;
  l->len++;
  return l;
}

static struct node *
list_node (struct list *l)
{
  struct node *n = node (N_LIST, l ? l->head : NULL, NULL, NULL);
  n->len = l ? l->len : 0;
  return n;
}

/* A statement is done: its tree goes.  */
static void
statement (struct node *n)
{
  (void) n;
  statements++;
  arena_used = 0;
}

static int yylex (YYSTYPE *lvalp, YYLTYPE *llocp);
static void yyerror (YYLTYPE const *llocp, const char *msg);
}

%union
{
  long num;
  long token;
  struct node *node;
  struct list *list;
}

%token <node> IDENT "name" STRING "string" NUMBER "number"
%token <num> INTEGER "integer"
%token PARAM "?"
%token LE "<=" GE ">=" NE "<>" EQEQ "==" CONCAT "||"
%token ACTION ADD ALL ALTER AND AS ASC AUTOINCREMENT BEGIN_ "BEGIN"
       BETWEEN BIGINT BLOB BOOLEAN BY CASCADE CASE CAST CHAR CHECK COLLATE
       COLUMN COMMIT CONSTRAINT CREATE CROSS DATE DECIMAL DEFAULT DELETE
       DESC DISTINCT DOUBLE DROP ELSE END ESCAPE EXCEPT EXISTS FALSE_ "FALSE"
       FLOAT FOREIGN FROM FULL GROUP HAVING IF IGNORE IN INDEX INNER INSERT
       INT INTEGER_KW "INTEGER" INTERSECT INTO IS JOIN KEY LEFT LIKE LIMIT
       NATURAL NO NOT NULL_ "NULL" NUMERIC OFFSET ON OR ORDER OUTER OVER
       PARTITION PRECISION PRIMARY REAL RECURSIVE REFERENCES RELEASE RENAME
       REPLACE RESTRICT RETURNING RIGHT ROLLBACK SAVEPOINT SELECT SET
       SMALLINT TABLE TEMP TEXT THEN TIME TIMESTAMP TO TRANSACTION TRUE_ "TRUE"
       UNION UNIQUE UPDATE USING VALUES VARCHAR VIEW WHEN WHERE WITH

%type <node> stmt select_stmt with_opt cte select_body select_core
             result_col from_opt table_ref table_primary join_cond
             qualified_name where_opt group_opt having_opt order_opt
             order_item limit_opt expr bexpr primary literal column_ref
             func_call over_opt partition_opt case_operand else_opt when
             insert_stmt insert_source returning_opt row update_stmt assign
             delete_stmt create_table table_element column_def type_name
             col_constraint col_constraint_body constraint_name_opt
             default_value ref_action table_constraint
             table_constraint_body indexed_col collate_opt create_index
             create_view drop_stmt alter_stmt alter_action tx_stmt
             name alias_opt column_names_opt
%type <list> cte_list result_list from_list order_list expr_list when_list
             row_list assign_list table_elements col_constraints ref_actions
             indexed_list name_list qualified_name_list
%type <token> compound_op join_op distinct_opt dir_opt or_opt temp_opt
              if_not_exists_opt if_exists_opt unique_opt cascade_opt
              drop_kind ref_kind recursive_opt column_opt tx_opt
              savepoint_opt

%left OR
%left AND
%right NOT
%nonassoc IS
%nonassoc '=' EQEQ NE '<' '>' LE GE
%nonassoc BETWEEN IN LIKE
%nonassoc ESCAPE
%left CONCAT
%left '+' '-'
%left '*' '/' '%'
%right UMINUS
%left COLLATE

%%

input: %empty
     | input stmt ';'     { statement ($2); }
     | input ';'
     | input error ';'    { yyerrok; arena_used = 0; }
     ;

stmt: select_stmt | insert_stmt | update_stmt | delete_stmt | create_table
    | create_index | create_view | drop_stmt | alter_stmt | tx_stmt
    ;

/* Queries.  */

select_stmt: with_opt select_body order_opt limit_opt
               {
                 $$ = node (N_SELECT, $2, $3, $4);
                 $$->kid[3] = $1;
                 $$->line = @2.first_line;
               }
           ;

with_opt: %empty                         { $$ = NULL; }
        | WITH recursive_opt cte_list
            { $$ = node (N_WITH, list_node ($3), NULL, NULL); $$->len = $2; }
        ;

recursive_opt: %empty { $$ = 0; } | RECURSIVE { $$ = RECURSIVE; } ;

cte_list: cte                    { $$ = list1 ($1); }
        | cte_list ',' cte       { $$ = append ($1, $3); }
        ;

cte: name column_names_opt AS '(' select_stmt ')'   { $$ = node (N_CTE, $1, $2, $5); } ;

select_body: select_core
           | select_body compound_op select_core    { $$ = op (N_COMPOUND, $2, $1, $3); }
           ;

compound_op: UNION          { $$ = UNION; }
           | UNION ALL      { $$ = ALL; }
           | INTERSECT      { $$ = INTERSECT; }
           | EXCEPT         { $$ = EXCEPT; }
           ;

select_core: SELECT distinct_opt result_list from_opt where_opt group_opt
               {
                 $$ = node (N_CORE, list_node ($3), $4, $5);
                 $$->kid[3] = $6;
                 $$->len = $2;
               }
           ;

distinct_opt: %empty { $$ = 0; } | DISTINCT { $$ = DISTINCT; } | ALL { $$ = ALL; } ;

result_list: result_col                  { $$ = list1 ($1); }
           | result_list ',' result_col  { $$ = append ($1, $3); }
           ;

result_col: '*'                 { $$ = node (N_STAR, NULL, NULL, NULL); }
          | name '.' '*'        { $$ = node (N_STAR, $1, NULL, NULL); }
          | expr alias_opt      { $$ = node (N_RESULT, $1, $2, NULL); }
          ;

alias_opt: %empty    { $$ = NULL; }
         | AS name   { $$ = $2; }
         | name
         ;

from_opt: %empty              { $$ = NULL; }
        | FROM from_list      { $$ = list_node ($2); }
        ;

from_list: table_ref                 { $$ = list1 ($1); }
         | from_list ',' table_ref   { $$ = append ($1, $3); }
         ;

table_ref: table_primary
         | table_ref join_op table_primary join_cond
             { $$ = op (N_JOIN, $2, $1, $3); $$->kid[2] = $4; }
         ;

join_op: JOIN                   { $$ = JOIN; }
       | INNER JOIN             { $$ = INNER; }
       | LEFT JOIN              { $$ = LEFT; }
       | LEFT OUTER JOIN        { $$ = LEFT; }
       | RIGHT JOIN             { $$ = RIGHT; }
       | RIGHT OUTER JOIN       { $$ = RIGHT; }
       | FULL JOIN              { $$ = FULL; }
       | FULL OUTER JOIN        { $$ = FULL; }
       | CROSS JOIN             { $$ = CROSS; }
       | NATURAL JOIN           { $$ = NATURAL; }
       | NATURAL LEFT JOIN      { $$ = NATURAL + LEFT; }
       ;

join_cond: %empty                     { $$ = NULL; }
         | ON expr                    { $$ = $2; }
         | USING '(' name_list ')'    { $$ = list_node ($3); }
         ;

table_primary: qualified_name alias_opt         { $$ = node (N_TABLE, $1, $2, NULL); }
             | '(' select_stmt ')' alias_opt    { $$ = node (N_TABLE, $2, $4, NULL); }
             ;

qualified_name: name
              | name '.' name   { $$ = node (N_QNAME, $1, $3, NULL); }
              ;

where_opt: %empty        { $$ = NULL; }
         | WHERE expr    { $$ = $2; }
         ;

group_opt: %empty                          { $$ = NULL; }
         | GROUP BY expr_list having_opt   { $$ = node (N_LIST, list_node ($3), $4, NULL); }
         ;

having_opt: %empty { $$ = NULL; } | HAVING expr { $$ = $2; } ;

order_opt: %empty                   { $$ = NULL; }
         | ORDER BY order_list      { $$ = list_node ($3); }
         ;

order_list: order_item                  { $$ = list1 ($1); }
          | order_list ',' order_item   { $$ = append ($1, $3); }
          ;

order_item: expr dir_opt   { $$ = op (N_ORDER, $2, $1, NULL); } ;

dir_opt: %empty { $$ = 0; } | ASC { $$ = ASC; } | DESC { $$ = DESC; } ;

limit_opt: %empty                    { $$ = NULL; }
         | LIMIT expr                { $$ = node (N_LIMIT, $2, NULL, NULL); }
         | LIMIT expr OFFSET expr    { $$ = node (N_LIMIT, $2, $4, NULL); }
         | LIMIT expr ',' expr       { $$ = node (N_LIMIT, $4, $2, NULL); }
         ;

/* Expressions.  The bounds of BETWEEN are of the arithmetic kind, bexpr,
   so that its AND is not taken for a conjunction.  */

expr: primary
    | expr OR expr          { $$ = op (N_BINARY, OR, $1, $3); }
    | expr AND expr         { $$ = op (N_BINARY, AND, $1, $3); }
    | NOT expr              { $$ = op (N_UNARY, NOT, $2, NULL); }
    | expr '=' expr         { $$ = op (N_BINARY, '=', $1, $3); }
    | expr EQEQ expr        { $$ = op (N_BINARY, '=', $1, $3); }
    | expr NE expr          { $$ = op (N_BINARY, NE, $1, $3); }
    | expr '<' expr         { $$ = op (N_BINARY, '<', $1, $3); }
    | expr '>' expr         { $$ = op (N_BINARY, '>', $1, $3); }
    | expr LE expr          { $$ = op (N_BINARY, LE, $1, $3); }
    | expr GE expr          { $$ = op (N_BINARY, GE, $1, $3); }
    | expr CONCAT expr      { $$ = op (N_BINARY, CONCAT, $1, $3); }
    | expr '+' expr         { $$ = op (N_BINARY, '+', $1, $3); }
    | expr '-' expr         { $$ = op (N_BINARY, '-', $1, $3); }
    | expr '*' expr         { $$ = op (N_BINARY, '*', $1, $3); }
    | expr '/' expr         { $$ = op (N_BINARY, '/', $1, $3); }
    | expr '%' expr         { $$ = op (N_BINARY, '%', $1, $3); }
    | '-' expr %prec UMINUS { $$ = op (N_UNARY, '-', $2, NULL); }
    | '+' expr %prec UMINUS { $$ = $2; }
    | expr IS NULL_         { $$ = op (N_ISNULL, 0, $1, NULL); }
    | expr IS NOT NULL_     { $$ = op (N_ISNULL, NOT, $1, NULL); }
    | expr BETWEEN bexpr AND bexpr %prec BETWEEN
        { $$ = op (N_BETWEEN, 0, $1, $3); $$->kid[2] = $5; }
    | expr NOT BETWEEN bexpr AND bexpr %prec BETWEEN
        { $$ = op (N_BETWEEN, NOT, $1, $4); $$->kid[2] = $6; }
    | expr IN '(' expr_list ')'           { $$ = op (N_IN, 0, $1, list_node ($4)); }
    | expr NOT IN '(' expr_list ')' %prec IN
        { $$ = op (N_IN, NOT, $1, list_node ($5)); }
    | expr IN '(' select_stmt ')'         { $$ = op (N_INSEL, 0, $1, $4); }
    | expr NOT IN '(' select_stmt ')' %prec IN
        { $$ = op (N_INSEL, NOT, $1, $5); }
    | expr LIKE expr                      { $$ = op (N_LIKE, 0, $1, $3); }
    | expr NOT LIKE expr %prec LIKE       { $$ = op (N_LIKE, NOT, $1, $4); }
    | expr LIKE expr ESCAPE expr          { $$ = op (N_LIKE, 0, $1, $3); $$->kid[2] = $5; }
    | expr COLLATE name                   { $$ = node (N_COLLATE, $1, $3, NULL); }
    ;

bexpr: primary
     | bexpr CONCAT bexpr      { $$ = op (N_BINARY, CONCAT, $1, $3); }
     | bexpr '+' bexpr         { $$ = op (N_BINARY, '+', $1, $3); }
     | bexpr '-' bexpr         { $$ = op (N_BINARY, '-', $1, $3); }
     | bexpr '*' bexpr         { $$ = op (N_BINARY, '*', $1, $3); }
     | bexpr '/' bexpr         { $$ = op (N_BINARY, '/', $1, $3); }
     | bexpr '%' bexpr         { $$ = op (N_BINARY, '%', $1, $3); }
     | '-' bexpr %prec UMINUS  { $$ = op (N_UNARY, '-', $2, NULL); }
     ;

primary: literal
       | column_ref
       | PARAM                        { $$ = node (N_PARAM, NULL, NULL, NULL); $$->line = @1.first_line; }
       | func_call
       | '(' expr ')'                 { $$ = $2; }
       | '(' select_stmt ')'          { $$ = node (N_SUBQUERY, $2, NULL, NULL); }
       | EXISTS '(' select_stmt ')'   { $$ = node (N_EXISTS, $3, NULL, NULL); }
       | CASE case_operand when_list else_opt END
           { $$ = node (N_CASE, $2, list_node ($3), $4); }
       | CAST '(' expr AS type_name ')'   { $$ = node (N_CAST, $3, $5, NULL); }
       ;

literal: INTEGER    { $$ = node (N_INT, NULL, NULL, NULL); $$->len = $1 & 0xffff; }
       | NUMBER
       | STRING
       | NULL_      { $$ = node (N_NULL, NULL, NULL, NULL); }
       | TRUE_      { $$ = node (N_TRUE, NULL, NULL, NULL); }
       | FALSE_     { $$ = node (N_FALSE, NULL, NULL, NULL); }
       ;

column_ref: name
          | name '.' name             { $$ = node (N_QNAME, $1, $3, NULL); }
          | name '.' name '.' name    { $$ = node (N_QNAME, $1, $3, $5); }
          ;

func_call: name '(' ')' over_opt                         { $$ = node (N_CALL, $1, NULL, $4); }
         | name '(' '*' ')' over_opt                     { $$ = node (N_CALL, $1, node (N_STAR, NULL, NULL, NULL), $5); }
         | name '(' distinct_opt expr_list ')' over_opt
             { $$ = node (N_CALL, $1, list_node ($4), $6); $$->len = $3; }
         ;

over_opt: %empty                                    { $$ = NULL; }
        | OVER '(' partition_opt order_opt ')'      { $$ = node (N_WINDOW, $3, $4, NULL); }
        | OVER name                                 { $$ = node (N_WINDOW, $2, NULL, NULL); }
        ;

partition_opt: %empty { $$ = NULL; } | PARTITION BY expr_list { $$ = list_node ($3); } ;

case_operand: %empty { $$ = NULL; } | expr ;

when_list: when             { $$ = list1 ($1); }
         | when_list when   { $$ = append ($1, $2); }
         ;

when: WHEN expr THEN expr   { $$ = node (N_WHEN, $2, $4, NULL); } ;

else_opt: %empty { $$ = NULL; } | ELSE expr { $$ = $2; } ;

expr_list: expr                  { $$ = list1 ($1); }
         | expr_list ',' expr    { $$ = append ($1, $3); }
         ;

name: IDENT ;

/* Changes.  */

insert_stmt: INSERT or_opt INTO qualified_name column_names_opt insert_source returning_opt
               {
                 $$ = op (N_INSERT, $2, $4, $5);
                 $$->kid[2] = $6;
                 $$->kid[3] = $7;
                 $$->line = @1.first_line;
               }
           | REPLACE INTO qualified_name column_names_opt insert_source returning_opt
               {
                 $$ = op (N_INSERT, REPLACE, $3, $4);
                 $$->kid[2] = $5;
                 $$->kid[3] = $6;
               }
           ;

or_opt: %empty           { $$ = 0; }
      | OR REPLACE       { $$ = REPLACE; }
      | OR IGNORE        { $$ = IGNORE; }
      ;

column_names_opt: %empty                { $$ = NULL; }
                | '(' name_list ')'     { $$ = list_node ($2); }
                ;

insert_source: VALUES row_list     { $$ = list_node ($2); }
             | select_stmt
             | DEFAULT VALUES      { $$ = NULL; }
             ;

row_list: row                 { $$ = list1 ($1); }
        | row_list ',' row    { $$ = append ($1, $3); }
        ;

row: '(' expr_list ')'   { $$ = list_node ($2); } ;

returning_opt: %empty { $$ = NULL; } | RETURNING result_list { $$ = list_node ($2); } ;

update_stmt: UPDATE qualified_name SET assign_list from_opt where_opt returning_opt
               {
                 $$ = node (N_UPDATE, $2, list_node ($4), $5);
                 $$->kid[3] = $6;
                 (void) $7;
               }
           ;

assign_list: assign                  { $$ = list1 ($1); }
           | assign_list ',' assign  { $$ = append ($1, $3); }
           ;

assign: name '=' expr                                  { $$ = node (N_ASSIGN, $1, $3, NULL); }
      | '(' name_list ')' '=' '(' expr_list ')'        { $$ = node (N_ASSIGN, list_node ($2), list_node ($6), NULL); }
      ;

delete_stmt: DELETE FROM qualified_name alias_opt where_opt returning_opt
               { $$ = node (N_DELETE, $3, $4, $5); $$->kid[3] = $6; }
           ;

/* Definitions.  */

create_table: CREATE temp_opt TABLE if_not_exists_opt qualified_name '(' table_elements ')'
                { $$ = op (N_CREATE, $2 + $4, $5, list_node ($7)); }
            | CREATE temp_opt TABLE if_not_exists_opt qualified_name AS select_stmt
                { $$ = op (N_CREATE, $2 + $4, $5, $7); }
            ;

temp_opt: %empty { $$ = 0; } | TEMP { $$ = TEMP; } ;

if_not_exists_opt: %empty { $$ = 0; } | IF NOT EXISTS { $$ = EXISTS; } ;

table_elements: table_element                     { $$ = list1 ($1); }
              | table_elements ',' table_element  { $$ = append ($1, $3); }
              ;

table_element: column_def | table_constraint ;

column_def: name type_name col_constraints
              { $$ = node (N_COLUMN, $1, $2, list_node ($3)); }
          ;

type_name: INT                                  { $$ = op (N_TYPE, INT, NULL, NULL); }
         | INTEGER_KW                           { $$ = op (N_TYPE, INT, NULL, NULL); }
         | BIGINT                               { $$ = op (N_TYPE, BIGINT, NULL, NULL); }
         | SMALLINT                             { $$ = op (N_TYPE, SMALLINT, NULL, NULL); }
         | REAL                                 { $$ = op (N_TYPE, REAL, NULL, NULL); }
         | DOUBLE                               { $$ = op (N_TYPE, DOUBLE, NULL, NULL); }
         | DOUBLE PRECISION                     { $$ = op (N_TYPE, DOUBLE, NULL, NULL); }
         | FLOAT                                { $$ = op (N_TYPE, FLOAT, NULL, NULL); }
         | FLOAT '(' INTEGER ')'                { $$ = op (N_TYPE, FLOAT, NULL, NULL); (void) $3; }
         | DECIMAL                              { $$ = op (N_TYPE, DECIMAL, NULL, NULL); }
         | DECIMAL '(' INTEGER ')'              { $$ = op (N_TYPE, DECIMAL, NULL, NULL); (void) $3; }
         | DECIMAL '(' INTEGER ',' INTEGER ')'  { $$ = op (N_TYPE, DECIMAL, NULL, NULL); (void) $3; (void) $5; }
         | NUMERIC                              { $$ = op (N_TYPE, NUMERIC, NULL, NULL); }
         | NUMERIC '(' INTEGER ',' INTEGER ')'  { $$ = op (N_TYPE, NUMERIC, NULL, NULL); (void) $3; (void) $5; }
         | CHAR '(' INTEGER ')'                 { $$ = op (N_TYPE, CHAR, NULL, NULL); (void) $3; }
         | VARCHAR '(' INTEGER ')'              { $$ = op (N_TYPE, VARCHAR, NULL, NULL); (void) $3; }
         | TEXT                                 { $$ = op (N_TYPE, TEXT, NULL, NULL); }
         | BLOB                                 { $$ = op (N_TYPE, BLOB, NULL, NULL); }
         | BOOLEAN                              { $$ = op (N_TYPE, BOOLEAN, NULL, NULL); }
         | DATE                                 { $$ = op (N_TYPE, DATE, NULL, NULL); }
         | TIME                                 { $$ = op (N_TYPE, TIME, NULL, NULL); }
         | TIMESTAMP                            { $$ = op (N_TYPE, TIMESTAMP, NULL, NULL); }
         ;

col_constraints: %empty                           { $$ = NULL; }
               | col_constraints col_constraint   { $$ = append ($1, $2); }
               ;

col_constraint: constraint_name_opt col_constraint_body   { $$ = node (N_CONSTRAINT, $1, $2, NULL); } ;

constraint_name_opt: %empty { $$ = NULL; } | CONSTRAINT name { $$ = $2; } ;

col_constraint_body: PRIMARY KEY dir_opt              { $$ = op (N_CONSTRAINT, PRIMARY + $3, NULL, NULL); }
                   | PRIMARY KEY dir_opt AUTOINCREMENT
                       { $$ = op (N_CONSTRAINT, PRIMARY + $3 + AUTOINCREMENT, NULL, NULL); }
                   | NOT NULL_                        { $$ = op (N_CONSTRAINT, NOT, NULL, NULL); }
                   | NULL_                            { $$ = op (N_CONSTRAINT, NULL_, NULL, NULL); }
                   | UNIQUE                           { $$ = op (N_CONSTRAINT, UNIQUE, NULL, NULL); }
                   | CHECK '(' expr ')'               { $$ = op (N_CONSTRAINT, CHECK, $3, NULL); }
                   | DEFAULT default_value            { $$ = op (N_CONSTRAINT, DEFAULT, $2, NULL); }
                   | REFERENCES qualified_name column_names_opt ref_actions
                       { $$ = op (N_FKEY, 0, $2, $3); $$->kid[2] = list_node ($4); }
                   | COLLATE name                     { $$ = op (N_CONSTRAINT, COLLATE, $2, NULL); }
                   ;

default_value: literal
             | '-' INTEGER      { $$ = node (N_INT, NULL, NULL, NULL); $$->len = -$2 & 0xffff; }
             | '(' expr ')'     { $$ = $2; }
             ;

ref_actions: %empty                   { $$ = NULL; }
           | ref_actions ref_action   { $$ = append ($1, $2); }
           ;

ref_action: ON DELETE ref_kind   { $$ = op (N_CONSTRAINT, DELETE + $3, NULL, NULL); }
          | ON UPDATE ref_kind   { $$ = op (N_CONSTRAINT, UPDATE + $3, NULL, NULL); }
          ;

ref_kind: CASCADE       { $$ = CASCADE; }
        | RESTRICT      { $$ = RESTRICT; }
        | SET NULL_     { $$ = NULL_; }
        | SET DEFAULT   { $$ = DEFAULT; }
        | NO ACTION     { $$ = ACTION; }
        ;

table_constraint: constraint_name_opt table_constraint_body   { $$ = node (N_CONSTRAINT, $1, $2, NULL); } ;

table_constraint_body: PRIMARY KEY '(' indexed_list ')'   { $$ = op (N_CONSTRAINT, PRIMARY, list_node ($4), NULL); }
                     | UNIQUE '(' indexed_list ')'        { $$ = op (N_CONSTRAINT, UNIQUE, list_node ($3), NULL); }
                     | CHECK '(' expr ')'                 { $$ = op (N_CONSTRAINT, CHECK, $3, NULL); }
                     | FOREIGN KEY '(' name_list ')' REFERENCES qualified_name column_names_opt ref_actions
                         {
                           $$ = op (N_FKEY, FOREIGN, list_node ($4), $7);
                           $$->kid[2] = $8;
                           $$->kid[3] = list_node ($9);
                         }
                     ;

indexed_list: indexed_col                    { $$ = list1 ($1); }
            | indexed_list ',' indexed_col   { $$ = append ($1, $3); }
            ;

indexed_col: name collate_opt dir_opt   { $$ = op (N_ORDER, $3, $1, $2); } ;

collate_opt: %empty { $$ = NULL; } | COLLATE name { $$ = $2; } ;

create_index: CREATE unique_opt INDEX if_not_exists_opt name ON qualified_name '(' indexed_list ')' where_opt
                {
                  $$ = op (N_INDEX, $2 + $4, $5, $7);
                  $$->kid[2] = list_node ($9);
                  $$->kid[3] = $11;
                }
            ;

unique_opt: %empty { $$ = 0; } | UNIQUE { $$ = UNIQUE; } ;

create_view: CREATE temp_opt VIEW if_not_exists_opt qualified_name column_names_opt AS select_stmt
               { $$ = op (N_VIEW, $2 + $4, $5, $6); $$->kid[2] = $8; }
           ;

drop_stmt: DROP drop_kind if_exists_opt qualified_name_list cascade_opt
             { $$ = op (N_DROP, $2 + $3 + $5, list_node ($4), NULL); }
         ;

drop_kind: TABLE { $$ = TABLE; } | INDEX { $$ = INDEX; } | VIEW { $$ = VIEW; } ;

if_exists_opt: %empty { $$ = 0; } | IF EXISTS { $$ = EXISTS; } ;

cascade_opt: %empty { $$ = 0; } | CASCADE { $$ = CASCADE; } | RESTRICT { $$ = RESTRICT; } ;

qualified_name_list: qualified_name                          { $$ = list1 ($1); }
                   | qualified_name_list ',' qualified_name  { $$ = append ($1, $3); }
                   ;

name_list: name                 { $$ = list1 ($1); }
         | name_list ',' name   { $$ = append ($1, $3); }
         ;

alter_stmt: ALTER TABLE qualified_name alter_action   { $$ = node (N_ALTER, $3, $4, NULL); } ;

alter_action: ADD column_opt column_def       { $$ = op (N_ALTER, ADD + $2, $3, NULL); }
            | ADD table_constraint            { $$ = op (N_ALTER, ADD, $2, NULL); }
            | DROP column_opt name            { $$ = op (N_ALTER, DROP + $2, $3, NULL); }
            | RENAME TO name                  { $$ = op (N_ALTER, RENAME, $3, NULL); }
            | RENAME column_opt name TO name  { $$ = op (N_ALTER, RENAME + $2, $3, $5); }
            ;

column_opt: %empty { $$ = 0; } | COLUMN { $$ = COLUMN; } ;

/* Transactions.  */

tx_stmt: BEGIN_ tx_opt                              { $$ = op (N_TX, BEGIN_ + $2, NULL, NULL); }
       | COMMIT tx_opt                              { $$ = op (N_TX, COMMIT + $2, NULL, NULL); }
       | END tx_opt                                 { $$ = op (N_TX, COMMIT + $2, NULL, NULL); }
       | ROLLBACK tx_opt                            { $$ = op (N_TX, ROLLBACK + $2, NULL, NULL); }
       | ROLLBACK tx_opt TO savepoint_opt name      { $$ = op (N_TX, ROLLBACK + $2 + $4, $5, NULL); }
       | SAVEPOINT name                             { $$ = op (N_TX, SAVEPOINT, $2, NULL); }
       | RELEASE savepoint_opt name                 { $$ = op (N_TX, RELEASE + $2, $3, NULL); }
       ;

tx_opt: %empty { $$ = 0; } | TRANSACTION { $$ = TRANSACTION; } ;

savepoint_opt: %empty { $$ = 0; } | SAVEPOINT { $$ = SAVEPOINT; } ;

%%

/* The scanner.  */

static const char *input;
static int line, column;

static const struct keyword { const char *name; int token; } keywords[] =
{
  { "action", ACTION }, { "add", ADD }, { "all", ALL }, { "alter", ALTER },
  { "and", AND }, { "as", AS }, { "asc", ASC },
  { "autoincrement", AUTOINCREMENT }, { "begin", BEGIN_ },
  { "between", BETWEEN }, { "bigint", BIGINT }, { "blob", BLOB },
  { "boolean", BOOLEAN }, { "by", BY }, { "cascade", CASCADE },
  { "case", CASE }, { "cast", CAST }, { "char", CHAR }, { "check", CHECK },
  { "collate", COLLATE }, { "column", COLUMN }, { "commit", COMMIT },
  { "constraint", CONSTRAINT }, { "create", CREATE }, { "cross", CROSS },
  { "date", DATE }, { "decimal", DECIMAL }, { "default", DEFAULT },
  { "delete", DELETE }, { "desc", DESC }, { "distinct", DISTINCT },
  { "double", DOUBLE }, { "drop", DROP }, { "else", ELSE }, { "end", END },
  { "escape", ESCAPE }, { "except", EXCEPT }, { "exists", EXISTS },
  { "false", FALSE_ }, { "float", FLOAT }, { "foreign", FOREIGN },
  { "from", FROM }, { "full", FULL }, { "group", GROUP },
  { "having", HAVING }, { "if", IF }, { "ignore", IGNORE }, { "in", IN },
  { "index", INDEX }, { "inner", INNER }, { "insert", INSERT },
  { "int", INT }, { "integer", INTEGER_KW }, { "intersect", INTERSECT },
  { "into", INTO }, { "is", IS }, { "join", JOIN }, { "key", KEY },
  { "left", LEFT }, { "like", LIKE }, { "limit", LIMIT },
  { "natural", NATURAL }, { "no", NO }, { "not", NOT }, { "null", NULL_ },
  { "numeric", NUMERIC }, { "offset", OFFSET }, { "on", ON }, { "or", OR },
  { "order", ORDER }, { "outer", OUTER }, { "over", OVER },
  { "partition", PARTITION }, { "precision", PRECISION },
  { "primary", PRIMARY }, { "real", REAL }, { "recursive", RECURSIVE },
  { "references", REFERENCES }, { "release", RELEASE },
  { "rename", RENAME }, { "replace", REPLACE }, { "restrict", RESTRICT },
  { "returning", RETURNING }, { "right", RIGHT }, { "rollback", ROLLBACK },
  { "savepoint", SAVEPOINT }, { "select", SELECT }, { "set", SET },
  { "smallint", SMALLINT }, { "table", TABLE }, { "temp", TEMP },
  { "temporary", TEMP }, { "text", TEXT }, { "then", THEN },
  { "time", TIME }, { "timestamp", TIMESTAMP }, { "to", TO },
  { "transaction", TRANSACTION }, { "true", TRUE_ }, { "union", UNION },
  { "unique", UNIQUE }, { "update", UPDATE }, { "using", USING },
  { "values", VALUES }, { "varchar", VARCHAR }, { "view", VIEW },
  { "when", WHEN }, { "where", WHERE }, { "with", WITH },
};

/* The classes of characters the scanner tells apart, and the characters
   of names.  */
enum { C_OTHER, C_BLANK, C_NEWLINE, C_LETTER, C_DIGIT, C_QUOTE, C_END };
static unsigned char char_class[256];
static unsigned char name_char[256];

/* The keywords by a hash of their lower-case spelling, open addressing
   (a power of two of slots).  */
#define KEYWORD_SLOTS 512
static struct slot
{
  const char *name;
  unsigned hash;
  int len;
  int token;
} keyword_table[KEYWORD_SLOTS];

#define HASH_STEP(H, C) ((H) * 33 + (unsigned) ((C) | 0x20))

static void
scanner_init (void)
{
  size_t i;
  int c;
  for (c = 0; c < 256; c++)
    char_class[c] = (isalpha (c) || c == '_' ? C_LETTER
                     : isdigit (c) ? C_DIGIT
                     : c == ' ' || c == '\t' || c == '\r' ? C_BLANK
                     : c == '\n' ? C_NEWLINE
                     : c == '\'' || c == '"' ? C_QUOTE
                     : c == 0 ? C_END : C_OTHER);
  for (c = 0; c < 256; c++)
    name_char[c] = char_class[c] == C_LETTER || char_class[c] == C_DIGIT;
  for (i = 0; i < sizeof keywords / sizeof *keywords; i++)
    {
      const char *k = keywords[i].name;
      unsigned h = 0, slot;
      int len;
      for (len = 0; k[len]; len++)
        h = HASH_STEP (h, k[len]);
      for (slot = h; keyword_table[slot % KEYWORD_SLOTS].name; slot++)
        continue;
      keyword_table[slot % KEYWORD_SLOTS].name = k;
      keyword_table[slot % KEYWORD_SLOTS].hash = h;
      keyword_table[slot % KEYWORD_SLOTS].len = len;
      keyword_table[slot % KEYWORD_SLOTS].token = keywords[i].token;
    }
}

/* The keyword spelt S of LEN characters whose hash is H, or 0.  */
static int
keyword (const char *s, int len, unsigned h)
{
  const struct slot *k;
  unsigned slot;
  for (slot = h; (k = &keyword_table[slot % KEYWORD_SLOTS])->name; slot++)
    if (k->hash == h && k->len == len)
      {
        int i;
        for (i = 0; i < len && k->name[i] == (s[i] | 0x20); i++)
          continue;
        if (i == len)
          return k->token;
      }
  return 0;
}

static int
yylex (YYSTYPE *lvalp, YYLTYPE *llocp)
{
  const char *start;
  int c;
  for (;;)
    {
      while (*input == ' ')
        {
          input++;
          column++;
        }
      c = (unsigned char) *input;
      switch (char_class[c])
        {
        case C_BLANK:
          column++;
          input++;
          continue;
        case C_NEWLINE:
          line++;
          column = 1;
          input++;
          continue;
        case C_OTHER:
          if (c == '-' && input[1] == '-')
            {
              while (*input && *input != '\n')
                input++;
              continue;
            }
          if (c == '/' && input[1] == '*')
            {
              for (input += 2, column += 2; *input && !(*input == '*' && input[1] == '/'); input++)
                if (*input == '\n')
                  {
                    line++;
                    column = 1;
                  }
                else
                  column++;
              if (*input)
                {
                  input += 2;
                  column += 2;
                }
              continue;
            }
          break;
        }
      break;
    }
  llocp->first_line = llocp->last_line = line;
  llocp->first_column = column;
  start = input;
  switch (char_class[c])
    {
    case C_END:
      llocp->last_column = column;
      return 0;

    case C_LETTER:
      {
        unsigned h = 0;
        int token;
        do
          h = HASH_STEP (h, *input++);
        while (name_char[(unsigned char) *input]);
        token = keyword (start, (int) (input - start), h);
        if (!token)
          {
            token = IDENT;
            lvalp->node = leaf (N_NAME, start, input - start);
          }
        column += (int) (input - start);
        llocp->last_column = column;
        return token;
      }

    case C_DIGIT:
      {
        long n = 0;
        int token = INTEGER;
        while (char_class[(unsigned char) *input] == C_DIGIT)
          n = n * 10 + (*input++ - '0');
        if (*input == '.' || *input == 'e' || *input == 'E')
          {
            token = NUMBER;
            if (*input == '.')
              for (input++; char_class[(unsigned char) *input] == C_DIGIT; input++)
                continue;
            if (*input == 'e' || *input == 'E')
              {
                input++;
                if (*input == '+' || *input == '-')
                  input++;
                while (char_class[(unsigned char) *input] == C_DIGIT)
                  input++;
              }
            lvalp->node = leaf (N_NUM, start, input - start);
          }
        else
          lvalp->num = n;
        column += (int) (input - start);
        llocp->last_column = column;
        return token;
      }

    case C_QUOTE:
      /* A string, or a name in double quotes; a doubled quote stands for
         itself.  */
      for (input++; *input && (*input != c || input[1] == c); input++)
        if (*input == c)
          input++;
        else if (*input == '\n')
          {
            line++;
            column = 0;
          }
      if (*input)
        input++;
      lvalp->node = leaf (c == '\'' ? N_STR : N_NAME, start + 1, input - start - 2);
      column += (int) (input - start);
      llocp->last_line = line;
      llocp->last_column = column;
      return c == '\'' ? STRING : IDENT;
    }

  input++;
  column++;
  switch (c)
    {
    case '<':
      if (*input == '=' || *input == '>')
        {
          c = *input++ == '=' ? LE : NE;
          column++;
        }
      break;
    case '>':
      if (*input == '=')
        {
          input++;
          column++;
          c = GE;
        }
      break;
    case '!':
      if (*input == '=')
        {
          input++;
          column++;
          c = NE;
        }
      break;
    case '=':
      if (*input == '=')
        {
          input++;
          column++;
          c = EQEQ;
        }
      break;
    case '|':
      if (*input == '|')
        {
          input++;
          column++;
          c = CONCAT;
        }
      break;
    case '?':
      c = PARAM;
      break;
    }
  llocp->last_column = column;
  return c;
}

static void
yyerror (YYLTYPE const *llocp, const char *msg)
{
  fprintf (stderr, "%d.%d: %s\n", llocp->first_line, llocp->first_column, msg);
}

static void
start (const char *buf)
{
  if (!arena)
    {
      arena_size = 1 << 20;
      arena = (char *) malloc (arena_size);
      scanner_init ();
    }
  input = buf;
  line = column = 1;
  arena_used = 0;
  statements = nodes = checksum = 0;
}

/* Lexing alone makes the leaves of names, numbers and strings, and throws
   them away.  */
static int
lex (void)
{
  YYSTYPE val;
  YYLTYPE loc;
  arena_used = 0;
  return yylex (&val, &loc);
}

static int
parse (void)
{
#if YYDEBUG
  yydebug = getenv ("BENCH_TRACE") != NULL;
#endif
  return yyparse ();
}

static long
result (void)
{
  return (long) checksum;
}

const struct bench_grammar BENCH_GRAMMAR = { start, lex, parse, result };
