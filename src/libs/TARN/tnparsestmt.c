/* Statements: types, blocks, if, assignments and the statement dispatch. */

#include "tnparser_p.h"

#include <lauxlib.h>
#include <lua.h>
#include "tnstack_p.h"

/* ---------------------------------------------------------------- statements */

/* type: designator ["[]"]; pushes the type table. */
void tnP_parseType(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    TNToken t = tnP_peek(c);
    int kind;
    /* The designator leaves its container and its declaration on the stack. Only the declaration
       matters for a type, so the container below it is removed. */
    tnP_parseDesignator(c, s); /* cont d */
    lua_remove(L, -2);     /* d */
    kind = tnP_kindOf(L, -1);
    if (kind != TN_BaseType && kind != TN_ClassDecl && kind != TN_EnumDecl)
        tnP_fail(c, t.loc, "expecting a type");
    /* At most one "[]" is taken, so the element of a list type is a base type, class or enum named
       directly. Each use builds a new list table, so two mentions of the same list type are
       different tables. */
    if (tnP_peekIs(c, Tok_EmptyList)) {
        tnP_next(c);
        lua_newtable(L); /* e lt */
        lua_pushinteger(L, TN_ListType);
        lua_setfield(L, -2, "#kind");
        lua_insert(L, -2);            /* lt e */
        lua_setfield(L, -2, "#type"); /* lt */
    }
}

/* Leaves the block table on the stack and stores its absolute index in block->table, so the caller
   must keep that slot in place while the body is parsed and pop it afterwards. The scope s must
   outlive block, which points to it. A thisIdx of 0 means no "#this"; any other must be an
   absolute index, because the new table is already on top when it is read. */
void tnP_pushNewBlock(TNParseContext *c, TNScope *s, TNScope *block, uint32_t loc, int thisIdx)
{
    lua_State *L = c->L;
    int b;
    lua_newtable(L); /* b */
    b = lua_gettop(L);
    lua_pushinteger(L, TN_BlockDef);
    lua_setfield(L, b, "#kind");
    lua_pushvalue(L, s->table);
    lua_setfield(L, b, "#up");
    if (thisIdx) {
        lua_pushvalue(L, thisIdx);
        lua_setfield(L, b, "#this");
    }
    /* The block is the metatable of its own instance table, so code that holds only the instance
       can get back to the declarations with lua_getmetatable. */
    lua_newtable(L); /* b inst */
    lua_pushvalue(L, b);
    lua_setmetatable(L, -2);
    lua_setfield(L, b, "#inst");
    tnP_setLocation(c, b, loc);
    block->table = b;
    block->n = 0;
    block->up = s;
}

/* block body: statements up to "}" (consumed) or before "else", "elsif", "end". */
void tnP_parseBlockBody(TNParseContext *c, TNScope *block, int endKind, uint32_t openLoc)
{
    lua_State *L = c->L;
    for (;;) {
        TNToken t = tnP_peek(c);
        if (t.tok == Tok_Eof)
            tnP_fail(c, openLoc, "non-terminated block");
        if (endKind == End_Brace && t.tok == Tok_Rbrace) {
            tnP_next(c);
        } else if (endKind == End_Keyword
                   && (t.tok == Tok_Else || t.tok == Tok_Elsif || t.tok == Tok_End)) {
        } else {
            tnP_parseStatement(c, block, 0, 0);
            continue;
        }
        /* t is a copy of the closing token, so its location still holds after the brace was
           consumed. A location keeps the row in the low 20 bits and the column above them:
           0x00500007 gives row 7, column 5. */
        if (c->locInfo) {
            lua_pushinteger(L, ROW(t.loc));
            lua_setfield(L, block->table, "#endrow");
            lua_pushinteger(L, COL(t.loc));
            lua_setfield(L, block->table, "#endcol");
        }
        return;
    }
}

/* Parses one branch body as a block; the block is appended to the if statement. */
static void parseBranch(TNParseContext *c, TNScope *s, int ifStat, int endKind, uint32_t openLoc)
{
    lua_State *L = c->L;
    TNScope block;
    tnP_pushNewBlock(c, s, &block, openLoc, 0); /* b */
    /* With a statement table the branches become its array entries in source order, so
       if/elsif/else gives 1, 2 and 3. Without one the block is dropped by the pop below once its
       body is parsed. */
    if (ifStat) {
        lua_pushvalue(L, ifStat);
        lua_setfield(L, block.table, "#owner");
        lua_pushvalue(L, block.table);
        lua_rawseti(L, ifStat, (int)lua_objlen(L, ifStat) + 1);
    }
    tnP_parseBlockBody(c, &block, endKind, openLoc);
    lua_pop(L, 1);
}

/* Evaluates a branch condition; returns its value. */
static int parseCondition(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    TNToken t = tnP_peek(c);
    int v;
    /* The expression leaves its value below its type, hence the base type is read at -1 and the
       value at -2. The 0 passes no expected type. */
    tnP_parseExpression(c, s, 0);
    if (tnP_baseOf(L, -1) != TN_BOOLEAN)
        tnP_fail(c, t.loc, "expecting a boolean if expression");
    v = lua_toboolean(L, -2);
    lua_pop(L, 2);
    return v;
}

/* Pushes the statement table and returns its index, or pushes nothing and returns 0 without the
   full syntax tree. As 0 is no valid stack index, callers test it before they store into or pop
   the statement. */
static int newIfStat(TNParseContext *c, TNScope *s, uint32_t loc)
{
    lua_State *L = c->L;
    int ifStat;
    if (!c->fullAst)
        return 0;
    lua_newtable(L); /* if */
    ifStat = lua_gettop(L);
    lua_pushinteger(L, TN_IfStat);
    lua_setfield(L, ifStat, "#kind");
    lua_pushvalue(L, s->table);
    lua_setfield(L, ifStat, "#owner");
    tnP_setLocation(c, ifStat, loc);
    return ifStat;
}

/* if statement, both the keyword and the brace form. */
static void parseIf(TNParseContext *c, TNScope *s, int appendToScope)
{
    lua_State *L = c->L;
    TNToken ifTok = tnP_next(c), t;
    /* Untaken branches are still parsed, with c->inactive set. The value on entry is kept because
       an if inside an inactive branch must stay inactive whatever its own condition says. */
    int wasInactive = c->inactive, taken = 0, cond;
    int ifStat;
    tnP_enterNested(c, ifTok.loc);
    ifStat = newIfStat(c, s, ifTok.loc);
    /* The statement takes its place in the scope before its branches are parsed, and s->n moves
       along with the array part. */
    if (ifStat && appendToScope) {
        lua_pushvalue(L, ifStat);
        lua_rawseti(L, s->table, ++s->n);
    }
    c->inactive = wasInactive;
    cond = parseCondition(c, s);
    t = tnP_next(c);
    if (t.tok == Tok_Then) {
        for (;;) {
            /* Set before taken is updated, or a true branch would switch itself off. Example with
               a false and b true in "if a then .. elsif b then .. else .. end": the first branch
               is inactive and taken stays 0, the second is active and sets taken to 1, the else
               part is inactive. */
            c->inactive = wasInactive || taken || !cond;
            taken = taken || cond;
            parseBranch(c, s, ifStat, End_Keyword, t.loc);
            c->inactive = wasInactive;
            t = tnP_next(c);
            if (t.tok == Tok_Elsif) {
                /* Once a branch was taken, later conditions are parsed as inactive too, and their
                   value no longer matters because taken keeps their branches off. */
                c->inactive = wasInactive || taken;
                cond = parseCondition(c, s);
                c->inactive = wasInactive;
                t = tnP_next(c);
                if (t.tok != Tok_Then)
                    tnP_fail(c, t.loc, "expecting 'then'");
                continue;
            }
            if (t.tok == Tok_Else) {
                c->inactive = wasInactive || taken;
                parseBranch(c, s, ifStat, End_Keyword, t.loc);
                c->inactive = wasInactive;
                t = tnP_next(c);
            }
            if (t.tok != Tok_End)
                tnP_fail(c, t.loc, "expecting 'end'");
            break;
        }
    } else if (t.tok == Tok_Lbrace) {
        c->inactive = wasInactive || !cond;
        parseBranch(c, s, ifStat, End_Brace, t.loc);
        c->inactive = wasInactive;
        if (tnP_peekIs(c, Tok_Else)) {
            tnP_next(c);
            t = tnP_peek(c);
            /* A nested parseIf picks this up as its own wasInactive, so a true condition here
               turns off the whole rest of an else-if chain. */
            c->inactive = wasInactive || cond;
            if (t.tok == Tok_If) {
                int before = lua_gettop(L);
                parseIf(c, s, 0);
                /* Only with the full syntax tree does the nested call leave a statement on the
                   stack; lua_setfield pops it into "#else". A plain else block instead becomes
                   array entry 2 of this statement. */
                if (ifStat && lua_gettop(L) > before) {
                    lua_setfield(L, ifStat, "#else");
                }
            } else if (t.tok == Tok_Lbrace) {
                tnP_next(c);
                parseBranch(c, s, ifStat, End_Brace, t.loc);
            } else {
                tnP_fail(c, t.loc, "expecting '{'");
            }
            c->inactive = wasInactive;
        }
    } else {
        tnP_fail(c, t.loc, "expecting '{'");
    }
    c->inactive = wasInactive;
    c->nesting--;
    /* a nested "else if" leaves its statement for the caller */
    if (ifStat && appendToScope)
        lua_pop(L, 1);
}

/* A value read from a field counts as immutable here, although a field itself may be assigned to.
   Fresh values and those of variables do not count. */
int tnP_isImmutableRef(int mut)
{
    return mut == Mut_Immutable || mut == Mut_Field;
}

/* assignment: designator ("=" | ":=" | "+=" | "-=" | "*=") expression; the
   designator's container and declaration are on the stack. */
static void parseAssignment(TNParseContext *c, TNScope *s, int targetMut)
{
    lua_State *L = c->L;
    TNToken op = tnP_next(c);
    /* These are absolute indexes, and the code below relies on the order container, declaration,
       type, value, value type. Cutting the stack to cont - 1 drops them all on each way out. */
    int cont = lua_gettop(L) - 1, decl = cont + 1, type, val, vt, comb, vmut, base, assign;
    assign = op.tok == Tok_Assign || op.tok == Tok_ColonEqual;
    if (!assign && op.tok != Tok_PlusEqual && op.tok != Tok_MinusEqual && op.tok != Tok_StarEqual)
        tnP_fail(c, op.loc, "expecting '=', '+=', '-=' or '*='");
    lua_getfield(L, decl, "#type"); /* cont d t */
    type = lua_gettop(L);
    vmut = tnP_parseExpression(c, s, type); /* cont d t v vt */
    /* only variables and fields hold values; a module or type is never a target */
    if (tnP_kindOf(L, decl) != TN_VarDecl && tnP_kindOf(L, decl) != TN_FieldDecl)
        tnP_fail(c, op.loc, "left and right side are not assignment compatible");
    val = type + 1;
    vt = type + 2;
    comb = tnP_combination(L, type, type, val, vt, 1);
    /* A single-element target with a list value has no list operation, so it must pass the
       ordinary compatibility check or fail. */
    if (comb == Comb_ElemList)
        comb = Comb_None;
    if (comb == Comb_None && !tnP_fits(L, type, val, vt))
        tnP_fail(c, op.loc, "left and right side are not assignment compatible");
    if (comb == Comb_ListElem && assign)
        tnP_fail(c, op.loc, "cannot assign an element to a list; use += instead");
    /* Assignment stores the same Lua table under a second name, so a later in-place change through
       one name shows through the other. Hence a variable accepts neither an immutable value nor
       one from a field, while a field refuses only the immutable one. Base types and enums are
       exempt. */
    if (assign && (tnP_kindOf(L, type) == TN_ListType || tnP_kindOf(L, type) == TN_ClassDecl)) {
        if (targetMut == Mut_Field && vmut == Mut_Immutable)
            tnP_fail(c, op.loc, "cannot assign immutable object to field; use += instead");
        if (targetMut == Mut_Var && tnP_isImmutableRef(vmut))
            tnP_fail(c, op.loc, "cannot assign immutable object to var");
    }
    base = tnP_baseOf(L, type);
    /* An inactive branch gets the same type checks but stores nothing. The operator test repeats
       the rules of the arithmetic part below, so "-=" on a string is an error even in a branch
       that is not taken. */
    if (c->inactive) {
        if (comb == Comb_None && !assign) {
            int ok = op.tok == Tok_PlusEqual
                         ? (base == TN_INTEGER || base == TN_REAL || base == TN_STRING || base == TN_PATH)
                         : (base == TN_INTEGER || base == TN_REAL);
            if (!ok)
                tnP_fail(c, op.loc, "operator is not applicable to given operand type");
        }
        lua_settop(L, cont - 1);
        return;
    }
    lua_getfield(L, decl, "#name"); /* ... n */
    if (assign) {
        lua_pushvalue(L, val);
        lua_rawset(L, cont);
        lua_settop(L, cont - 1);
        return;
    }
    lua_pushvalue(L, -1);
    lua_rawget(L, cont); /* ... n cur */
    {
        int cur = lua_gettop(L);
        /* List operators change the current table in place, so nothing is written back to the
           container. "+=" appends and "-=" removes what matches. "*=" with a list keeps the common
           elements, so [1,2,3] and [2,3,4] leave [2,3]; with a single element it appends that
           element only if it is missing. */
        if (comb != Comb_None) {
            int elem = comb == Comb_ListElem;
            if (op.tok == Tok_PlusEqual)
                tnP_appendTo(L, cur, val, elem);
            else if (op.tok == Tok_MinusEqual)
                tnP_filterInPlace(L, cur, val, elem, 0);
            else if (!elem)
                tnP_filterInPlace(L, cur, val, 0, 1);
            else if (!tnP_listContains(L, cur, val))
                tnP_appendTo(L, cur, val, 1);
            lua_settop(L, cont - 1);
            return;
        }
        if (base == TN_INTEGER || base == TN_REAL) {
            double a = lua_tonumber(L, cur), b = lua_tonumber(L, val);
            /* Both integer operands are truncated before the operation, not the result after it. */
            if (base == TN_INTEGER) {
                a = (double)tnP_truncInt(c, a, op.loc);
                b = (double)tnP_truncInt(c, b, op.loc);
            }
            lua_pushnumber(L, op.tok == Tok_PlusEqual ? a + b : op.tok == Tok_MinusEqual ? a - b : a * b);
        } else if (op.tok == Tok_PlusEqual && base == TN_STRING) {
            tnP_concatStrings(L, cur, val);
        } else if (op.tok == Tok_PlusEqual && base == TN_PATH) {
            tnP_pathJoin(c, cur, val, op.loc);
        } else {
            tnP_fail(c, op.loc, "operator is not applicable to given operand type");
        }
        /* lua_rawset wants the key below the value, so the name is pushed again and moved under
           the result. */
        lua_pushvalue(L, cur - 1); /* ... n cur r n */
        lua_insert(L, -2);          /* ... n cur n r */
        lua_rawset(L, cont);
    }
    lua_settop(L, cont - 1);
}

/* ---------------------------------------------------------------- statement dispatch */

static void parseDesignatorStatement(TNParseContext *c, TNScope *s, int moduleLevel)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), mut;
    TNToken first = tnP_peek(c), t;
    mut = tnP_parseDesignator(c, s); /* cont d */
    t = tnP_peek(c);
    switch (t.tok) {
    case Tok_Lpar:
        /* Macro calls and procedure calls look alike, so the kind of the declaration on top of the
           stack decides. */
        if (tnP_kindOf(L, -1) == TN_MacroDef)
            tnP_parseMacroCall(c, s, lua_gettop(L), moduleLevel);
        else
            tnP_parseCall(c, s, first.loc);
        break;
    case Tok_Assign:
    case Tok_ColonEqual:
    case Tok_PlusEqual:
    case Tok_MinusEqual:
    case Tok_StarEqual:
        /* Only immutable targets are refused here. Fields go on to parseAssignment, which limits
           what may be stored in them. */
        if (mut == Mut_Immutable)
            tnP_fail(c, first.loc, "cannot modify immutable object");
        parseAssignment(c, s, mut);
        break;
    default:
        tnP_fail(c, t.loc, "looks like an assignment or a call, but next token doesn't fit");
    }
    /* Drops the container and declaration together with anything the call left behind, so a
       statement has no net effect on the stack. */
    lua_settop(L, top);
}

/* Parses one statement and an optional semicolon after it. moduleLevel and inMacro are
   independent: a macro body parsed at module level may hold submodules, but no macro definitions. */
void tnP_parseStatement(TNParseContext *c, TNScope *s, int moduleLevel, int inMacro)
{
    tnP_makeRoom(c);
    TNToken t = tnP_peek(c);
    tnP_enterNested(c, t.loc);
    switch (t.tok) {
    case Tok_Subdir:
    case Tok_Submod:
    case Tok_Submodule:
        /* Jumps into the default case, so a misplaced keyword gets the same message as an unknown
           token. */
        if (!moduleLevel)
            goto unexpected;
        tnP_parseSubmodule(c, s);
        break;
    case Tok_Define:
        if (!moduleLevel || inMacro)
            goto unexpected;
        tnP_parseMacroDef(c, s);
        break;
    case Tok_Dot:
    case Tok_Caret:
    case Tok_Ident:
        parseDesignatorStatement(c, s, moduleLevel);
        break;
    case Tok_If:
        parseIf(c, s, 1);
        break;
    case Tok_Var:
    case Tok_Let:
    case Tok_Param:
        tnP_parseVarDecl(c, s, moduleLevel);
        break;
    case Tok_Type:
        tnP_parseTypeDecl(c, s);
        break;
    default:
    unexpected:
        tnP_fail(c, t.loc, "unexpected token %s: %s", inMacro ? "in macro body" : "in block body",
                 tn_tokenName(t.tok));
    }
    /* Lowered after each statement, so the counter follows the depth of nesting and not the number
       of statements. */
    c->nesting--;
    /* Just one semicolon is taken; a second one would start the next statement and end in the
       default case above. */
    if (tnP_peekIs(c, Tok_Semicolon))
        tnP_next(c);
}
