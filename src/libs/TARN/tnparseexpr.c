/* Designators and expressions, evaluated while they are parsed. */

#include "tnparser_p.h"
#include "tnlib.h"

#include <lauxlib.h>
#include <lua.h>

#include <string.h>
#include "tnstack_p.h"

/* ---------------------------------------------------------------- designators */

/* Looks name (string on top) up in the table at idx; replaces it by the entry. */
static void rawLookup(lua_State *L, int idx)
{
    /* The key is popped and the entry, or nil when there is none, takes its place, so the stack
       height stays the same. idx may be relative: it is resolved while the name is still on top,
       which is why callers pass -2 for a table lying just below the name. */
    lua_rawget(L, idx);
}

/* designator: ["^" | "."] name {"." name}. Pushes container and declaration;
   returns the mutability class. */
int tnP_parseDesignator(TNParseContext *c, TNScope *s)
{
    /* On return the stack holds two more slots, the container that stores the value and, above it,
       the declaration. The value itself is not read here; a caller gets it by indexing the
       container with the declaration's "#name". */
    tnP_makeRoom(c);
    lua_State *L = c->L;
    TNToken t = tnP_next(c), prev;
    int mut = Mut_Var, kind;
    if (t.tok == Tok_Ident) {
        TNScope *sc;
        /* Scopes are searched from the innermost outwards, so a local name hides the same name
           further out. The builtins are tried after all scopes have failed, so a scope can hide a
           builtin too. */
        for (sc = s; sc; sc = sc->up) {
            tnP_pushTokText(L, t);       /* n */
            rawLookup(L, sc->table); /* d */
            if (!lua_isnil(L, -1)) {
                /* Declarations and values live in separate tables: sc->table maps names to
                   declarations, and its "#inst" entry is the table the values are read from. */
                lua_getfield(L, sc->table, "#inst"); /* d inst */
                lua_insert(L, -2);                   /* inst d */
                break;
            }
            lua_pop(L, 1);
        }
        if (!sc) {
            tnP_pushTokText(L, t);          /* n */
            rawLookup(L, c->builtins);  /* d */
            if (lua_isnil(L, -1))
                tnP_fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
            lua_getfield(L, c->builtins, "#inst"); /* d inst */
            lua_insert(L, -2);                     /* inst d */
        }
        lua_getfield(L, -1, "#rw"); /* inst d rw */
        if (lua_tointeger(L, -1) == TN_Let)
            mut = Mut_Immutable;
        lua_pop(L, 1);
    } else if (t.tok == Tok_Caret) {
        t = tnP_next(c);
        if (t.tok != Tok_Ident)
            tnP_fail(c, t.loc, "expecting an identifier here");
        /* The search starts at the "^" of the current module, not at the module itself, and then
           climbs one "^" link per round. Running out of parents leaves something other than a
           table on the stack, which ends the loop with the error. */
        lua_getfield(L, TN_NewModule, "^"); /* m */
        for (;;) {
            if (!lua_istable(L, -1))
                tnP_fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
            tnP_pushTokText(L, t);   /* m n */
            rawLookup(L, -2);    /* m d */
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);                /* m */
            lua_getfield(L, -1, "^");     /* m up */
            lua_remove(L, -2);            /* up */
        }
        lua_getfield(L, -1, "#visi"); /* m d visi */
        if (lua_tointeger(L, -1) < 1)
            tnP_fail(c, t.loc, "the identifier is not visible from here");
        lua_pop(L, 1);
        /* m is at -2 when the field is read. The instance is then written over m, so this branch
           ends with the same container and declaration pair as the others. */
        lua_getfield(L, -2, "#inst"); /* m d inst */
        lua_replace(L, -3);           /* inst d */
        lua_getfield(L, -1, "#rw");   /* inst d rw */
        /* Through "^" a parameter counts as immutable as well, whereas the lookup by plain name
           above tests for TN_Let alone. */
        if (lua_tointeger(L, -1) == TN_Let || lua_tointeger(L, -1) == TN_Param)
            mut = Mut_Immutable;
        lua_pop(L, 1);
    } else if (t.tok == Tok_Dot) {
        TNScope *sc;
        uint32_t dotLoc = t.loc;
        /* A leading dot refers to the nearest enclosing scope that has a "#this"; scopes without
           one are passed over. */
        for (sc = s; sc; sc = sc->up) {
            lua_getfield(L, sc->table, "#this"); /* this */
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);
        }
        if (!sc)
            tnP_fail(c, dotLoc, "designator cannot start with '.' here");
        t = tnP_next(c);
        if (t.tok != Tok_Ident)
            tnP_fail(c, t.loc, "expecting an identifier here");
        /* The metatable of the instance serves as its class declaration, so the field is looked up
           there while the instance stays below as the container. */
        lua_getmetatable(L, -1); /* this cls */
        tnP_pushTokText(L, t);       /* this cls n */
        rawLookup(L, -2);        /* this cls d */
        lua_remove(L, -2);       /* this d */
        if (tnP_kindOf(L, -1) != TN_FieldDecl)
            tnP_fail(c, t.loc, "identifier doesn't reference a declaration; check spelling and declaration order");
        mut = Mut_Field;
    } else {
        tnP_fail(c, t.loc, "designator must start with a '^', '.' or identifier");
    }
    tnP_addXref(c, -1, t.loc);
    prev = t;
    /* At the start of each round the top two slots are a container and the declaration just
       resolved in it. A round moves one name further and restores that layout, so the stack does
       not grow with the length of the chain. */
    while (tnP_peekIs(c, Tok_Dot)) {
        TNToken dot = tnP_peek(c);
        int isClassVar = 0;
        kind = tnP_kindOf(L, -1);
        if (kind == TN_VarDecl || kind == TN_FieldDecl) {
            lua_getfield(L, -1, "#type"); /* c d t */
            /* Only the kind of the declared type is needed at this point; the type is fetched
               again further down, once the value lies above the declaration. */
            isClassVar = tnP_kindOf(L, -1) == TN_ClassDecl;
            lua_pop(L, 1);
            if (!isClassVar) {
                /* The warning comes before the error because a statement starting with "." on a
                   new line is read as a continuation of the line before, and the error alone would
                   not hint at that. */
                if (ROW(dot.loc) != ROW(prev.loc))
                    tnP_warn(c, dot.loc, "designator has wrapped around from the previous line; did you miss a semicolon?");
                tnP_fail(c, dot.loc, "can only dereference fields or variables of class type");
            }
        } else if (kind == TN_MacroDef || kind == TN_BlockDef) {
            tnP_fail(c, dot.loc, "cannot dereference a macro or block");
        } else if (kind != TN_ModuleDef) {
            tnP_fail(c, dot.loc, "cannot dereference a type declaration or procedure");
        }
        /* This reads the value of the name resolved so far, which becomes the container for the
           next name. A variable that holds nothing yet gives nil here and cannot be followed
           further. */
        lua_getfield(L, -1, "#name"); /* c d n */
        lua_rawget(L, -3);            /* c d v */
        if (lua_isnil(L, -1))
            tnP_fail(c, dot.loc, "dereferencing a nil value");
        tnP_next(c);
        t = tnP_next(c);
        if (t.tok != Tok_Ident)
            tnP_fail(c, t.loc, "expecting an ident");
        if (ROW(t.loc) != ROW(prev.loc))
            tnP_warn(c, t.loc, "designator wraps around the next line; did you miss a semicolon?");
        /* A field is looked up in the declared class of the variable, a module member in the
           metatable of the module instance. */
        if (isClassVar)
            lua_getfield(L, -2, "#type"); /* c d v scope */
        else
            lua_getmetatable(L, -1);      /* c d v scope */
        tnP_pushTokText(L, t);   /* c d v scope n */
        rawLookup(L, -2);    /* c d v scope d2 */
        kind = tnP_kindOf(L, -1);
        if (lua_isnil(L, -1) || (isClassVar && kind != TN_FieldDecl))
            tnP_fail(c, t.loc, "unknown identifier");
        if (kind == TN_ModuleDef || kind == TN_VarDecl) {
            lua_getfield(L, -1, "#visi"); /* ... d2 visi */
            if (lua_tointeger(L, -1) < TN_PublicVisible)
                tnP_fail(c, t.loc, "the identifier is not visible from here");
            lua_pop(L, 1);
        }
        /* Example for a.b: with the stack at c, a, value of a, scope of a, b, removing the scope
           and replacing twice leaves the value of a and the declaration b. Both replaces use -3
           because each one pops a slot. */
        lua_remove(L, -2);  /* c d v d2 */
        lua_replace(L, -3); /* c d2 v */
        lua_replace(L, -3); /* v d2 */
        tnP_addXref(c, -1, t.loc);
        prev = t;
    }
    return mut;
}

/* ---------------------------------------------------------------- expressions */

/* How the operands lv lt (left) and rv rt (right) combine with lists. */
int tnP_combination(lua_State *L, int lv, int lt, int rv, int rt, int assign)
{
    /* Callers must pass absolute indices for all four operands, since the element type pushed
       below would shift relative ones. The stack is left as it was found. */
    int res = Comb_None;
    if (tnP_kindOf(L, lt) == TN_ListType) {
        /* Equal list types are tested before element types. If the left side is a list of int
           lists and the right side an int list, this test fails and the next one finds a list with
           an element. */
        if (tn_sameType(L, lt, rt))
            return Comb_ListList;
        lua_getfield(L, lt, "#type"); /* e */
        /* An enum item is matched to the element type only when assign is set; the operators in
           this file pass 0 and so do not get that match. */
        if (tn_sameType(L, -1, rt) || tn_isa(L, -1, rt) || (assign && tn_isEnumItem(L, -1, rv)))
            res = Comb_ListElem;
        lua_pop(L, 1);
        if (res != Comb_None)
            return res;
    }
    /* This is also reached when both sides are lists but the right one did not fit the left, so an
       int list on the left can still be an element of a list of int lists on the right. */
    if (tnP_kindOf(L, rt) == TN_ListType) {
        lua_getfield(L, rt, "#type"); /* e */
        if (tn_sameType(L, -1, lt) || tn_isa(L, lt, -1))
            res = Comb_ElemList;
        lua_pop(L, 1);
    }
    (void)lv;
    return res;
}

/* A value of declared type t can take the value v of type vt. */
int tnP_fits(lua_State *L, int t, int v, int vt)
{
    /* Nothing is pushed between the tests, so relative indices work here, unlike in
       tnP_combination. */
    return tn_sameType(L, t, vt) || tn_isa(L, t, vt) || tn_isEnumItem(L, t, v);
}

/* Compares with raw equality: numbers and strings match by value, tables by identity. The full
   length is charged before the search, even if the first element matches. Both indices must be
   absolute because each element is pushed before the comparison. */
int tnP_listContains(lua_State *L, int list, int v)
{
    int i, n = (int)lua_objlen(L, list), found = 0;
    tn_chargeSteps(L, n);
    for (i = 1; i <= n && !found; i++) {
        lua_rawgeti(L, list, i); /* e */
        found = lua_rawequal(L, -1, v);
        lua_pop(L, 1);
    }
    return found;
}

/* Appends the elements of list src (or src itself when elem) to the list dst. */
void tnP_appendTo(lua_State *L, int dst, int src, int elem)
{
    /* Both lengths are taken before anything is written. If src and dst are the same list, [1, 2]
       becomes [1, 2, 1, 2] and the loop still ends, because m stays 2. The indices must be
       absolute, as values are pushed before dst is used. */
    int n = (int)lua_objlen(L, dst), i, m;
    if (elem) {
        lua_pushvalue(L, src);
        lua_rawseti(L, dst, n + 1);
        return;
    }
    m = (int)lua_objlen(L, src);
    tn_chargeSteps(L, m);
    for (i = 1; i <= m; i++) {
        lua_rawgeti(L, src, i);
        lua_rawseti(L, dst, n + i);
    }
}

/* Pushes a new list with the elements of list that are (keep) or are not in other. */
static void filterList(lua_State *L, int list, int other, int otherIsElem, int keep)
{
    /* k counts the elements kept, so the result has no holes and keeps the order of list. When
       other is a list it is searched once per element: 100 elements against 50 charge 100 steps
       here and 50 more for each element, 5100 in all. */
    int i, n = (int)lua_objlen(L, list), k = 0;
    tn_chargeSteps(L, n);
    lua_newtable(L); /* r */
    for (i = 1; i <= n; i++) {
        int in;
        lua_rawgeti(L, list, i); /* r e */
        in = otherIsElem ? lua_rawequal(L, -1, other) : tnP_listContains(L, other, lua_gettop(L));
        /* keep must be exactly 0 or 1, because it is compared with the truth value in. Either
           branch takes the element off the stack, so r is on top again for the next round. */
        if (in == keep)
            lua_rawseti(L, -2, ++k); /* r */
        else
            lua_pop(L, 1);
    }
}

/* Filters list in place. */
void tnP_filterInPlace(lua_State *L, int list, int other, int otherIsElem, int keep)
{
    /* The old length n is taken first and drives the copy back. Removing 2 from [1, 2, 3] gives r
       = [1, 3]; the third read of r yields nil, and storing that nil cuts the leftover tail. The
       table keeps its identity, so other references to it see the change. */
    int i, n = (int)lua_objlen(L, list);
    filterList(L, list, other, otherIsElem, keep); /* r */
    for (i = 1; i <= n; i++) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, list, i);
    }
    lua_pop(L, 1);
}

/* Builds the result in a new table, so neither operand is modified. A second of 0, which is no
   valid stack index, means there is nothing to append and gives a plain copy of first. */
static void newList(lua_State *L, int first, int firstElem, int second, int secondElem)
{
    lua_newtable(L); /* r */
    tnP_appendTo(L, lua_gettop(L), first, firstElem);
    if (second)
        tnP_appendTo(L, lua_gettop(L), second, secondElem);
}

/* Replaces the operands lv lt rv rt on top of the stack by the result v t. */
static void replaceOperands(lua_State *L, int resultType)
{
    /* stack: lv lt rv rt r */
    int top = lua_gettop(L);
    /* The type is copied to the top before any slot is overwritten, since resultType is itself one
       of the operand slots. It must be an absolute index. */
    lua_pushvalue(L, resultType); /* ... r t */
    lua_replace(L, top - 3);      /* lv t rv rt r */
    lua_replace(L, top - 4);      /* r t rv rt */
    lua_pop(L, 2);                /* r t */
}

/* Ints are Lua numbers and computed in double precision; where one is taken
   as a whole number it must be one a long long can hold. */
int tnP_isIntRange(double v)
{
    /* The upper bound is exclusive because 2 to the power 63 is exactly representable as a double
       but does not fit a long long, while its negative does. NaN fails both comparisons and is
       rejected too. */
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
}

/* v truncated toward zero. */
long long tnP_truncInt(TNParseContext *c, double v, uint32_t loc)
{
    /* The range test has to come before the cast, because converting a double outside the range is
       undefined in C. Within the range, 7.9 gives 7 and -7.9 gives -7. */
    if (!tnP_isIntRange(v))
        tnP_fail(c, loc, "integer overflow");
    return (long long)v;
}

/* Turns the result codes of tn_addPath into errors at loc. On success the joined path is on top of
   the stack and its index is returned. */
int tnP_pathJoin(TNParseContext *c, int left, int right, uint32_t loc)
{
    int rc = tn_addPath(c->L, left, right);
    if (rc == 1)
        tnP_fail(c, loc, "right side cannot be an absolute path");
    if (rc == 2)
        tnP_fail(c, loc, "right side cannot be appended to given left side");
    return lua_gettop(c->L);
}

/* Pushes the two strings joined; doubling a string on every line is work the
   length of the result. */
void tnP_concatStrings(lua_State *L, int a, int b)
{
    /* One step is charged for every 16 bytes of the result: joining 40 and 24 bytes costs 4 steps,
       and a result shorter than 16 bytes costs none. a and b must be absolute, as the first push
       would shift a relative b. */
    tn_chargeSteps(L, (long long)((lua_objlen(L, a) + lua_objlen(L, b)) / 16));
    lua_pushvalue(L, a);
    lua_pushvalue(L, b);
    lua_concat(L, 2);
}

/* "+", "-", "||" on the four operand slots at the top of the stack. */
static void addOp(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    /* Lists are dealt with before the same-type check below, because a list and its element have
       different types and would be refused there. */
    int comb = tnP_combination(L, lv, lt, rv, rt, 0), base;
    if (comb != Comb_None) {
        if (op == Tok_OrOr)
            tnP_fail(c, loc, "operator is not applicable to list operand type");
        if (comb == Comb_ElemList) {
            if (op == Tok_Minus)
                tnP_fail(c, loc, "only list minus list or list minus element supported");
            /* An element plus a list puts the element in front, and the result takes the type of
               the right operand, which is the list: 1 + [2, 3] gives [1, 2, 3]. */
            newList(L, lv, 1, rv, 0);
            replaceOperands(L, rt);
            return;
        }
        /* Plus keeps duplicates, so [1, 2] + [2] is [1, 2, 2]. Minus drops every element that
           matches, so [1, 2, 1] - 1 is [2]. */
        if (op == Tok_Plus)
            newList(L, lv, 0, rv, comb == Comb_ListElem);
        else
            filterList(L, lv, rv, comb == Comb_ListElem, 0);
        replaceOperands(L, lt);
        return;
    }
    if (!tn_sameType(L, lt, rt))
        tnP_fail(c, loc, "operator requires the same type on both sides");
    base = tnP_baseOf(L, lt);
    switch (base) {
    case TN_BOOLEAN:
        if (op != Tok_OrOr)
            tnP_fail(c, loc, "operator is not applicable to boolean operands");
        /* Both operands have already been evaluated by the time this runs, so "||" does not
           short-circuit: a call on the right is parsed whatever the left value is. */
        lua_pushboolean(L, lua_toboolean(L, lv) || lua_toboolean(L, rv));
        break;
    case TN_INTEGER:
    case TN_REAL:
        if (op == Tok_OrOr)
            tnP_fail(c, loc, "operator is not applicable to number operands");
        lua_pushnumber(L, op == Tok_Plus ? lua_tonumber(L, lv) + lua_tonumber(L, rv)
                                         : lua_tonumber(L, lv) - lua_tonumber(L, rv));
        break;
    case TN_STRING:
        if (op != Tok_Plus)
            tnP_fail(c, loc, "operator is not applicable to string operands");
        tnP_concatStrings(L, lv, rv);
        break;
    case TN_PATH:
        if (op != Tok_Plus)
            tnP_fail(c, loc, "operator is not applicable to path operands");
        tnP_pathJoin(c, lv, rv, loc);
        break;
    default:
        tnP_fail(c, loc, "operator is not applicable to given operand type");
    }
    replaceOperands(L, lt);
}

/* "*", "/", "%", "&&" on the four operand slots at the top of the stack. */
static void mulOp(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    int comb = tnP_combination(L, lv, lt, rv, rt, 0);
    if (comb == Comb_ElemList)
        tnP_fail(c, loc, "only list * list or list * element supported");
    if (comb != Comb_None) {
        if (op != Tok_Star)
            tnP_fail(c, loc, "operator is not applicable to list operand type");
        if (comb == Comb_ListList) {
            /* The list product keeps the elements of the left list that also occur in the right
               one, in the order and number of the left: [1, 2, 2, 3] * [2, 3] gives [2, 2, 3]. */
            filterList(L, lv, rv, 0, 1);
        } else {
            /* With an element on the right the product is the left list plus that element if it is
               not there yet: [1, 2] * 3 gives [1, 2, 3] and [1, 2] * 2 gives [1, 2]. The copy is
               made first so that the left operand stays unchanged. */
            newList(L, lv, 0, 0, 0);
            if (!tnP_listContains(L, lv, rv))
                tnP_appendTo(L, lua_gettop(L), rv, 1);
        }
        replaceOperands(L, lt);
        return;
    }
    if (!tn_sameType(L, lt, rt))
        tnP_fail(c, loc, "operator requires the same type on both sides");
    switch (tnP_baseOf(L, lt)) {
    case TN_BOOLEAN:
        if (op != Tok_AndAnd)
            tnP_fail(c, loc, "operator is not applicable to boolean operands");
        lua_pushboolean(L, lua_toboolean(L, lv) && lua_toboolean(L, rv));
        break;
    case TN_INTEGER:
    case TN_REAL: {
        double a = lua_tonumber(L, lv), b = lua_tonumber(L, rv);
        if (op == Tok_Star) {
            lua_pushnumber(L, a * b);
        } else if (op == Tok_Slash) {
            lua_pushnumber(L, a / b);
        } else if (op == Tok_Percent) {
            /* Both sides are truncated before the remainder is taken, and the zero test works on
               the truncated divisor: 7.9 % 2 is 7 % 2 = 1, while 5 % 0.5 fails as a division by
               zero. The remainder has the sign of the left side, so -7 % 3 is -1. */
            long long ia = tnP_truncInt(c, a, loc), ib = tnP_truncInt(c, b, loc);
            if (ib == 0)
                tnP_fail(c, loc, "division by zero");
            /* the smallest long long by -1 traps in C */
            lua_pushnumber(L, ib == -1 ? 0.0 : (double)(ia % ib));
        } else {
            tnP_fail(c, loc, "operator is not applicable to number operands");
        }
        break;
    }
    default:
        tnP_fail(c, loc, "operator is not applicable to given operand type");
    }
    replaceOperands(L, lt);
}

static int isAscii(const char *s, size_t n)
{
    /* The cast to unsigned char matters where plain char is signed: bytes from 0x80 up would be
       negative there and pass the test. An empty string counts as ASCII. */
    size_t i;
    for (i = 0; i < n; i++)
        if ((unsigned char)s[i] >= 0x80)
            return 0;
    return 1;
}

/* Relations on the four operand slots at the top of the stack; leaves a bool. */
static void relation(TNParseContext *c, int op, uint32_t loc)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), lv = top - 3, lt = top - 2, rv = top - 1, rt = top;
    int comb = tnP_combination(L, lv, lt, rv, rt, 0), res = 0, kind;
    int isEq = op == Tok_Equal || op == Tok_NotEqual;
    if (comb == Comb_ElemList) {
        if (op != Tok_In)
            tnP_fail(c, loc, "operator is not applicable to operand types");
        /* The operands are swapped for the search because the list is on the right of "in". */
        res = tnP_listContains(L, rv, lv);
    } else if (comb == Comb_ListElem) {
        tnP_fail(c, loc, "operator is not applicable to operand types");
    } else if (comb == Comb_ListList) {
        if (!isEq)
            tnP_fail(c, loc, "operator is not applicable to operand types");
        res = lua_rawequal(L, lv, rv);
    } else {
        /* An enum may be compared with one of its items from either side, although the types
           differ. */
        if (!tn_sameType(L, lt, rt) && !tn_isEnumItem(L, lt, rv) && !tn_isEnumItem(L, rt, lv))
            tnP_fail(c, loc, "operator requires the same base type on both sides");
        kind = tnP_kindOf(L, rt);
        /* Operands without a type and operands of class or enum type are compared by raw equality,
           so class instances are equal only if they are the same object. These kinds have no
           order, hence only the two equality operators are let through. */
        if (lua_isnil(L, rt) || kind == TN_ClassDecl || kind == TN_EnumDecl) {
            if (!isEq)
                tnP_fail(c, loc, "operator is not applicable to given operand type");
            res = lua_rawequal(L, lv, rv);
        } else {
            switch (tnP_baseOf(L, rt)) {
            case TN_INTEGER:
            case TN_REAL: {
                double a = lua_tonumber(L, lv), b = lua_tonumber(L, rv);
                if (op == Tok_In)
                    tnP_fail(c, loc, "operator is not applicable to number type");
                res = isEq ? a == b : op == Tok_Less ? a < b : op == Tok_LessEqual ? a <= b
                    : op == Tok_Greater ? a > b : a >= b;
                break;
            }
            case TN_STRING: {
                size_t la, lb;
                const char *a = lua_tolstring(L, lv, &la), *b = lua_tolstring(L, rv, &lb);
                int cmp;
                if (op == Tok_In)
                    tnP_fail(c, loc, "operator is not applicable to string type");
                if (isEq) {
                    /* Equality is decided before the ASCII check, so strings with other characters
                       can be tested for equality but not ordered. */
                    res = lua_rawequal(L, lv, rv);
                    break;
                }
                if (!isAscii(a, la) || !isAscii(b, lb))
                    tnP_fail(c, loc, "comparison operator only applicable to ASCII strings");
                /* Only the common length is compared, and the lengths decide a tie: "ab" and "abc"
                   agree in 2 bytes, 2 is less than 3, so cmp is -1 and "ab" sorts first. */
                cmp = memcmp(a, b, la < lb ? la : lb);
                if (cmp == 0)
                    cmp = la < lb ? -1 : la > lb ? 1 : 0;
                res = op == Tok_Less ? cmp < 0 : op == Tok_LessEqual ? cmp <= 0
                    : op == Tok_Greater ? cmp > 0 : cmp >= 0;
                break;
            }
            case TN_PATH:
                if (!isEq)
                    tnP_fail(c, loc, "operator is not applicable to path type");
                res = lua_rawequal(L, lv, rv);
                break;
            case TN_BOOLEAN:
            case TN_SYMBOL:
                if (!isEq)
                    tnP_fail(c, loc, "operator is not applicable to operand type");
                res = lua_rawequal(L, lv, rv);
                break;
            default:
                tnP_fail(c, loc, "operator is not applicable to given operand type");
            }
        }
    }
    /* The branches above compute equality for both equality operators, and the result is turned
       round once here. */
    if (op == Tok_NotEqual)
        res = !res;
    lua_pop(L, 4);
    lua_pushboolean(L, res);
    tnP_pushBuiltinType(c, "bool");
}

/* list literal: "[" expression {[","] expression} "]" or "[]" */
static void parseListLiteral(TNParseContext *c, TNScope *s, int expected)
{
    lua_State *L = c->L;
    TNToken t = tnP_next(c);
    int list, etype, n = 1;
    int expList = expected && tnP_kindOf(L, expected) == TN_ListType;
    /* An empty list arrives either as a single token or as two separate brackets. It has no
       element to take a type from, so it is accepted only where the caller expects a list type,
       and it then gets that type. */
    if (t.tok == Tok_EmptyList || (t.tok == Tok_Lbrack && tnP_peekIs(c, Tok_Rbrack))) {
        if (t.tok == Tok_Lbrack)
            tnP_next(c);
        if (!expected)
            tnP_fail(c, t.loc, "cannot determine list type");
        if (!expList)
            tnP_fail(c, t.loc, "incompatible type");
        lua_newtable(L);
        lua_pushvalue(L, expected);
        return;
    }
    lua_newtable(L); /* list */
    list = lua_gettop(L);
    {
        TNToken first = tnP_peek(c);
        /* Elements are parsed without an expected type, so an empty list literal nested in another
           one fails even if the outer type is known. */
        tnP_parseExpression(c, s, 0); /* list v t */
        if (lua_isnil(L, -1))
            tnP_fail(c, first.loc, "cannot determine list type");
        if (expList) {
            /* When a list type is expected, its element type replaces the type of the first
               element. Later elements are then checked against the declared type and not against
               whatever the first one happened to be. */
            lua_getfield(L, expected, "#type"); /* list v t e */
            if (!tnP_fits(L, -1, -3, -2))
                tnP_fail(c, first.loc, "the element is not compatible with the list type");
            lua_replace(L, -2); /* list v e */
        }
        etype = lua_gettop(L);
        /* A copy is stored so that the original value stays at list + 1. That slot keeps etype at
           a fixed index and is reused for the list type at the end. */
        lua_pushvalue(L, -2);
        lua_rawseti(L, list, n);
    }
    for (;;) {
        TNToken e = tnP_peek(c);
        /* Commas are skipped as they come, so the separator is optional and [1 2] gives the same
           list as [1, 2]. */
        if (e.tok == Tok_Comma) {
            tnP_next(c);
            continue;
        }
        if (e.tok == Tok_Rbrack) {
            tnP_next(c);
            break;
        }
        if (e.tok == Tok_Eof)
            tnP_fail(c, e.loc, "non terminated array literal");
        tnP_parseExpression(c, s, 0); /* ... v t */
        if (!tnP_fits(L, etype, -2, -1))
            tnP_fail(c, e.loc, "all elements of the list literal must have compatible types");
        lua_pop(L, 1);
        lua_rawseti(L, list, ++n);
    }
    /* The literal gets a list type table of its own, made of the kind and the element type. It
       goes into the slot of the first value, and popping the element type leaves the list and its
       type as the result. */
    lua_newtable(L); /* list v e lt */
    lua_pushinteger(L, TN_ListType);
    lua_setfield(L, -2, "#kind");
    lua_pushvalue(L, etype);
    lua_setfield(L, -2, "#type");
    lua_replace(L, list + 1); /* list lt e */
    lua_pop(L, 1);            /* list lt */
}

static int parseFactor(TNParseContext *c, TNScope *s, int expected);

static int parseFactorBody(TNParseContext *c, TNScope *s, int expected)
{
    tnP_makeRoom(c);
    lua_State *L = c->L;
    TNToken t = tnP_peek(c);
    switch (t.tok) {
    case Tok_True:
    case Tok_False:
        tnP_next(c);
        lua_pushboolean(L, t.tok == Tok_True);
        tnP_pushBuiltinType(c, "bool");
        return Mut_Fresh;
    case Tok_Integer:
        tnP_next(c);
        tnP_pushTokText(L, t);
        /* The text is converted through a double, so literals above 2 to the power 53 may be
           rounded: 9007199254740993 becomes 9007199254740992. A literal beyond the long long range
           fails as an overflow. */
        lua_pushnumber(L, (double)tnP_truncInt(c, lua_tonumber(L, -1), t.loc));
        lua_remove(L, -2);
        tnP_pushBuiltinType(c, "int");
        return Mut_Fresh;
    case Tok_Real:
        tnP_next(c);
        tnP_pushTokText(L, t);
        lua_pushnumber(L, lua_tonumber(L, -1));
        lua_remove(L, -2);
        tnP_pushBuiltinType(c, "real");
        return Mut_Fresh;
    case Tok_String:
        tnP_next(c);
        tnP_pushUnquoted(L, t);
        tnP_pushBuiltinType(c, "string");
        return Mut_Fresh;
    case Tok_Symbol:
        tnP_next(c);
        /* The first character of the token is left out of the symbol's value. */
        lua_pushlstring(L, t.val + 1, t.len - 1);
        tnP_pushBuiltinType(c, "symbol");
        return Mut_Fresh;
    case Tok_Path:
        tnP_next(c);
        if (t.val[0] == '\'') {
            const char *p = tnP_pushUnquoted(L, t);
            /* A quoted path that starts with neither "." nor "/" is made explicitly relative, so
               'src/a' becomes ./src/a. Unquoted paths are taken as written. */
            if (p[0] != '.' && p[0] != '/') {
                lua_pushliteral(L, "./");
                lua_insert(L, -2);
                lua_concat(L, 2);
            }
        } else {
            tnP_pushTokText(L, t);
        }
        tnP_addPathRef(c, -1, t.loc);
        tnP_pushBuiltinType(c, "path");
        return Mut_Fresh;
    case Tok_Ident:
    case Tok_Caret:
    case Tok_Dot: {
        int mut = tnP_parseDesignator(c, s); /* cont d */
        if (tnP_peekIs(c, Tok_Lpar)) {
            /* The call puts its value and type above the designator's pair, and the two replaces
               move them down over it. A nil type means the procedure returns nothing, which is an
               error inside an expression. */
            tnP_parseCall(c, s, t.loc); /* cont d v t */
            if (lua_isnil(L, -1))
                tnP_fail(c, t.loc, "cannot call this procedure like a function");
            lua_replace(L, -3);
            lua_replace(L, -3);
            return Mut_Var;
        }
        /* The value is read from the container under the declaration's own name. A declaration
           without a "#type" leaves nil as the type, which relation and parseListLiteral test for. */
        lua_getfield(L, -1, "#name"); /* cont d n */
        lua_rawget(L, -3);            /* cont d v */
        lua_getfield(L, -2, "#type"); /* cont d v t */
        lua_replace(L, -3);
        lua_replace(L, -3);
        return mut;
    }
    case Tok_Lpar:
        tnP_next(c);
        tnP_parseExpression(c, s, expected); /* v t */
        if (tnP_peekIs(c, Tok_Question)) {
            TNToken q = tnP_next(c), colon;
            int wasInactive = c->inactive, cond;
            if (tnP_baseOf(L, -1) != TN_BOOLEAN)
                tnP_fail(c, q.loc, "expecting a boolean expression left of '?'");
            cond = lua_toboolean(L, -2);
            lua_pop(L, 2);
            /* Both arms must be parsed to get past them, and both are type-checked. inactive marks
               the arm that is not chosen; combining it with wasInactive keeps everything inside an
               already inactive arm inactive, whatever its own condition says. */
            c->inactive = wasInactive || !cond;
            tnP_parseExpression(c, s, expected); /* a at */
            c->inactive = wasInactive;
            colon = tnP_next(c);
            if (colon.tok != Tok_Colon)
                tnP_fail(c, colon.loc, "expecting ':'");
            c->inactive = wasInactive || cond;
            tnP_parseExpression(c, s, expected); /* a at b bt */
            c->inactive = wasInactive;
            if (!tn_sameType(L, -3, -1))
                tnP_fail(c, colon.loc, "expression left and right of ':' must be of same type");
            /* The stack holds both results here. If the condition holds, the second pair is
               dropped; otherwise it is moved down over the first. */
            if (cond)
                lua_pop(L, 2);
            else {
                lua_replace(L, -3);
                lua_replace(L, -3);
            }
        }
        t = tnP_next(c);
        if (t.tok != Tok_Rpar)
            tnP_fail(c, t.loc, "expecting ')' here");
        return Mut_Fresh;
    case Tok_Lbrack:
    case Tok_EmptyList:
        parseListLiteral(c, s, expected);
        return Mut_Fresh;
    case Tok_Bang:
    case Tok_Plus:
    case Tok_Minus:
        tnP_next(c);
        /* The operand is a single factor, so the sign binds tighter than any binary operator: -a *
           b is (-a) * b. The type slot of the operand is kept, and a unary plus leaves the value
           as it is too. */
        parseFactor(c, s, 0); /* v t */
        if (t.tok == Tok_Bang) {
            if (tnP_baseOf(L, -1) != TN_BOOLEAN)
                tnP_fail(c, t.loc, "unary operator only applicable to boolean types");
            lua_pushboolean(L, !lua_toboolean(L, -2));
            lua_replace(L, -3);
        } else {
            int b = tnP_baseOf(L, -1);
            if (b != TN_INTEGER && b != TN_REAL)
                tnP_fail(c, t.loc, "unary operator only applicable to integer or real types");
            if (t.tok == Tok_Minus) {
                lua_pushnumber(L, -lua_tonumber(L, -2));
                lua_replace(L, -3);
            }
        }
        return Mut_Fresh;
    default:
        tnP_next(c);
        tnP_fail(c, t.loc, "unexpected token %s: %s", "in factor", tn_tokenName(t.tok));
    }
    return Mut_Fresh;
}

static int parseFactor(TNParseContext *c, TNScope *s, int expected)
{
    int mut;
    /* parseFactorBody is entered only from here, so nested parentheses, list elements and chains
       of unary operators all pass this point and are counted. The decrement below must stay paired
       with this call. */
    tnP_enterNested(c, tnP_peek(c).loc);
    mut = parseFactorBody(c, s, expected);
    c->nesting--;
    return mut;
}

static int parseTerm(TNParseContext *c, TNScope *s, int expected)
{
    /* Operands are combined as soon as the right one is parsed, which makes the operators
       left-associative: 8 / 4 * 2 is 2 * 2 = 4. A lone factor keeps its mutability class; once an
       operator is applied the result is Mut_Fresh. */
    int mut = parseFactor(c, s, expected);
    for (;;) {
        TNToken op = tnP_peek(c);
        if (op.tok != Tok_Star && op.tok != Tok_Slash && op.tok != Tok_Percent && op.tok != Tok_AndAnd)
            return mut;
        tnP_next(c);
        parseFactor(c, s, expected);
        mulOp(c, op.tok, op.loc);
        mut = Mut_Fresh;
    }
}

static int parseSimpleExpression(TNParseContext *c, TNScope *s, int expected)
{
    /* "||" shares this level with plus and minus, and "&&" is one level down with the product, so
       a || b && c groups as a || (b && c). expected is passed to every operand, so in x + [] the
       empty list can take its type from the context. */
    int mut = parseTerm(c, s, expected);
    for (;;) {
        TNToken op = tnP_peek(c);
        if (op.tok != Tok_Plus && op.tok != Tok_Minus && op.tok != Tok_OrOr)
            return mut;
        tnP_next(c);
        parseTerm(c, s, expected);
        addOp(c, op.tok, op.loc);
        mut = Mut_Fresh;
    }
}

/* expression: simple expression [relation simple expression]. Leaves value
   and type; returns the mutability class. */
int tnP_parseExpression(TNParseContext *c, TNScope *s, int expected)
{
    tnP_makeRoom(c);
    TNToken op;
    int mut;
    /* A relative index would point elsewhere as soon as the first operand is pushed, so it is made
       absolute once here for all the functions below. Zero means that no type is expected and must
       stay zero. */
    if (expected)
        expected = tn_absIndex(c->L, expected);
    mut = parseSimpleExpression(c, s, expected);
    op = tnP_peek(c);
    switch (op.tok) {
    case Tok_Equal:
    case Tok_NotEqual:
    case Tok_Less:
    case Tok_LessEqual:
    case Tok_Greater:
    case Tok_GreaterEqual:
    case Tok_In:
        tnP_next(c);
        /* The right side gets no expected type, so comparing with an empty list literal fails.
           There is no loop either: in a < b < c the second "<" is left for the caller. */
        parseSimpleExpression(c, s, 0);
        relation(c, op.tok, op.loc);
        return Mut_Fresh;
    default:
        return mut;
    }
}
