/* Declarations: variables, enums, classes and submodules. */

#include "tnparser_p.h"
#include "tnhost.h"

#include <lauxlib.h>
#include <lua.h>

#include <string.h>
#include <sys/stat.h>
#include "tnstack_p.h"

/* Pushes the qualified parameter name of name in the current module; *visible
   tells whether every enclosing submodule declaration is marked "*". */
static void pushQualifiedParam(TNParseContext *c, TNToken name, int *visible)
{
    lua_State *L = c->L;
    /* Prefixes are inserted at base while walking outwards, so the outermost name ends up first.
       In module b inside a inside the root, the name x gives "b.", then "a." below it, and finally
       "a.b.x". */
    int base = lua_gettop(L) + 1, parts = 0;
    *visible = 1;
    lua_pushvalue(L, TN_NewModule); /* m */
    for (;;) {
        /* Each level leaves one string on the stack, so room is requested on every turn instead of
           once. */
        luaL_checkstack(L, 4, "nesting too deep");
        lua_getfield(L, -1, "^"); /* m up */
        /* The root module has no parent and adds no prefix; a parameter declared there keeps its
           bare name. */
        if (lua_isnil(L, -1)) {
            lua_pop(L, 2);
            break;
        }
        lua_getfield(L, -2, "#visi"); /* m up visi */
        /* One level that is not public is enough to clear the flag, and nothing sets it again. */
        if (lua_tointeger(L, -1) != TN_PublicVisible)
            *visible = 0;
        lua_pop(L, 1);
        lua_getfield(L, -2, "#name"); /* m up n */
        lua_pushliteral(L, ".");      /* m up n . */
        lua_concat(L, 2);             /* m up n. */
        lua_insert(L, base);          /* n. m up */
        /* Drops the module just handled, so its parent becomes the current one for the next turn. */
        lua_remove(L, -2);            /* n. up */
        parts++;
    }
    tnP_pushTokText(L, name);
    lua_concat(L, parts + 1);
}

/* Gives each field of a new instance a start value that fits its type, walking the numbered
   entries of the class. parseClass puts inherited fields there too, so they need no separate pass.
   Both indices must be absolute, because values are pushed before they are used. */
static void initFields(lua_State *L, int cls, int inst)
{
    int i, n = (int)lua_objlen(L, cls);
    for (i = 1; i <= n; i++) {
        lua_rawgeti(L, cls, i);        /* f */
        lua_getfield(L, -1, "#name");  /* f n */
        lua_getfield(L, -2, "#type");  /* f n t */
        switch (tnP_kindOf(L, -1)) {
        case TN_ListType:
            /* Every instance gets a list of its own; a shared one would let a change in one
               instance show up in another. */
            lua_newtable(L);
            break;
        case TN_EnumDecl:
            /* The default of an enumeration is the symbol declared first, recorded by parseEnum. */
            lua_getfield(L, -1, "#default");
            break;
        default:
            switch (tnP_baseOf(L, -1)) {
            case TN_BOOLEAN: lua_pushboolean(L, 0); break;
            case TN_INTEGER:
            case TN_REAL: lua_pushnumber(L, 0); break;
            case TN_PATH: lua_pushliteral(L, "."); break;
            default: lua_pushliteral(L, ""); break;
            }
        }
        /* With the type gone, name and value are on top in the order lua_rawset expects. The raw
           store bypasses the metatable of the instance, which is its class. */
        lua_remove(L, -2);   /* f n v */
        lua_rawset(L, inst); /* f */
        lua_pop(L, 1);
    }
}

/* variable declaration: ("var" | "let" | "param") name [mark] [":" type]
   ("=" expression | constructor) */
void tnP_parseVarDecl(TNParseContext *c, TNScope *s, int moduleLevel)
{
    lua_State *L = c->L;
    /* The height is restored at the end, so the branches below may leave their working values on
       the stack. */
    int top = lua_gettop(L);
    TNToken kw = tnP_next(c), t;
    TNName name;
    int rw = kw.tok == Tok_Var ? TN_Var : kw.tok == Tok_Let ? TN_Let : TN_Param;
    int decl;
    tnP_parseName(c, s, &name);
    if (rw == TN_Param) {
        if (name.visi)
            tnP_fail(c, name.markLoc,
                     "visibility cannot be set for parameters (assumed to be public)");
        if (!moduleLevel)
            tnP_fail(c, name.tok.loc, "parameters are only supported on module level");
        /* A parameter takes no mark but is treated as public from here on. */
        name.visi = TN_PublicVisible;
    }
    decl = tnP_newDecl(c, TN_VarDecl, name.tok.loc);
    lua_pushinteger(L, rw);
    lua_setfield(L, decl, "#rw");
    if (tnP_peekIs(c, Tok_Colon)) {
        tnP_next(c);
        tnP_parseType(c, s);
        lua_setfield(L, decl, "#type");
    }
    /* The declaration enters the scope before its initialiser or constructor is parsed. */
    tnP_addToScope(c, s, decl, &name);
    /* The declared type stays at decl + 1 for the rest of the function and is nil when none was
       written; the code below reads that slot by position. */
    lua_getfield(L, decl, "#type"); /* d t */
    t = tnP_next(c);
    if (t.tok == Tok_Assign || t.tok == Tok_ColonEqual) {
        int type = decl + 1, vmut, kind;
        TNToken e = tnP_peek(c);
        /* A declared type is handed to the expression parser as the expected one, 0 meaning none.
           The returned value describes how the result may be changed and is tested below for var. */
        vmut = tnP_parseExpression(c, s, lua_isnil(L, type) ? 0 : type); /* d t v vt */
        if (lua_isnil(L, type)) {
            /* This also catches a call of a procedure without a result, for which runProcedure
               leaves a nil type. */
            if (lua_isnil(L, -1))
                tnP_fail(c, e.loc, "type of the right hand expression cannot be infered");
            lua_pushvalue(L, -1);
            lua_setfield(L, decl, "#type");
        } else if (!tnP_fits(L, type, -2, -1)) {
            tnP_fail(c, e.loc, "type of the right hand expression is not compatible");
        }
        kind = tnP_kindOf(L, -1);
        if (kind == TN_ListType || kind == TN_ClassDecl) {
            if (rw == TN_Param)
                tnP_fail(c, e.loc, "parameter can only be of basic type");
            /* Lists and instances are Lua tables and are shared by reference, so a var bound to an
               immutable one would allow it to be changed through the new name. Basic values do not
               have this problem. */
            if (rw == TN_Var && tnP_isImmutableRef(vmut))
                tnP_fail(c, e.loc, "cannot assign immutable object to var");
        }
        if (name.visi == TN_PublicDefault && kind != TN_ClassDecl)
            tnP_fail(c, name.markLoc, "'!' is not applicable here");
        /* Values live in the instance table of the scope under their plain name, apart from the
           declarations. At the store, -4 is the value, below its type, the instance table and the
           name. */
        lua_getfield(L, s->table, "#inst"); /* d t v vt inst */
        tnP_pushTokText(L, name.tok);
        lua_pushvalue(L, -4);
        lua_rawset(L, -3);
        if (rw == TN_Param) {
            int visible, rc;
            lua_getfield(L, decl, "#type"); /* ... inst dt */
            pushQualifiedParam(c, name.tok, &visible); /* ... inst dt qn */
            /* The initialiser is already stored as the default. A nonzero return leaves an error
               text on top, nil means no value was given from outside, and any other result
               replaces the default. */
            rc = tn_convertParam(L, c->builtins, c->params, lua_gettop(L), visible, lua_gettop(L) - 1);
            if (rc != 0)
                tnP_fail(c, name.tok.loc, "%s", lua_tostring(L, -1));
            if (!lua_isnil(L, -1)) {
                tnP_pushTokText(L, name.tok);
                lua_insert(L, -2);
                /* The instance table lies below the declared type, the qualified name, the plain
                   name and the converted value, hence -5. */
                lua_rawset(L, -5);
            }
        }
    } else if (t.tok == Tok_Lbrace || t.tok == Tok_Begin) {
        TNScope block;
        int inst;
        if (lua_isnil(L, decl + 1))
            tnP_fail(c, t.loc, "class instance variables require an explicit type");
        if (tnP_kindOf(L, decl + 1) != TN_ClassDecl)
            tnP_fail(c, t.loc, "constructors are only supported for class instances");
        if (!moduleLevel)
            tnP_fail(c, t.loc, "class instance variables only supported on module level");
        if (rw == TN_Param)
            tnP_fail(c, t.loc, "parameter can only be of basic type");
        lua_newtable(L); /* d t inst */
        inst = lua_gettop(L);
        lua_pushvalue(L, decl + 1);
        /* The class is the metatable of its instances, which is how the class can be found again
           from the value alone. */
        lua_setmetatable(L, inst);
        lua_pushvalue(L, decl);
        /* Instance and declaration refer to each other, so either can be reached from the other. */
        lua_setfield(L, inst, "#decl");
        lua_pushvalue(L, inst);
        lua_setfield(L, decl, "#inst");
        lua_getfield(L, s->table, "#inst");
        tnP_pushTokText(L, name.tok);
        lua_pushvalue(L, inst);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        /* The defaults go in before the constructor body is parsed, so the body can overwrite them
           and fields it does not mention still have a value. */
        initFields(L, decl + 1, inst);
        tnP_pushNewBlock(c, s, &block, t.loc, inst); /* d t inst b */
        /* The links between the declaration and its constructor block are kept only when the full
           syntax tree was asked for. */
        if (c->fullAst) {
            lua_pushvalue(L, decl);
            lua_setfield(L, block.table, "#owner");
            lua_pushvalue(L, block.table);
            lua_setfield(L, decl, "#ctr");
        }
        if (t.tok == Tok_Lbrace) {
            tnP_parseBlockBody(c, &block, End_Brace, t.loc);
        } else {
            TNToken e;
            /* In the keyword form the body parser leaves the closing token unread, so it is
               consumed and checked here. */
            tnP_parseBlockBody(c, &block, End_Keyword, t.loc);
            e = tnP_next(c);
            if (e.tok != Tok_End)
                tnP_fail(c, e.loc, "expecting 'end'");
        }
    } else {
        tnP_fail(c, t.loc, "expecting '{' or '='");
    }
    lua_settop(L, top);
}

/* enumeration: "(" symbol {[","] symbol} ")" into the declaration at decl */
static void parseEnum(TNParseContext *c, int decl)
{
    lua_State *L = c->L;
    int n = 0;
    tnP_next(c);
    for (;;) {
        TNToken t = tnP_next(c);
        if (t.tok == Tok_Comma)
            continue;
        if (t.tok == Tok_Rpar) {
            if (n == 0)
                tnP_fail(c, t.loc, "enum type cannot be empty");
            return;
        }
        if (t.tok == Tok_Eof)
            tnP_fail(c, t.loc, "non-terminated enum type declaration");
        if (t.tok != Tok_Symbol)
            tnP_fail(c, t.loc, "expecting a symbol or ')'");
        /* The first character of the token is the symbol marker; only the name behind it is
           stored. */
        lua_pushlstring(L, t.val + 1, t.len - 1); /* s */
        lua_pushvalue(L, -1);
        /* Symbols are keys of the declaration table itself, so one raw lookup finds a duplicate. */
        lua_rawget(L, decl);
        if (!lua_isnil(L, -1))
            tnP_fail(c, t.loc, "duplicate field name");
        lua_pop(L, 1);
        /* The first symbol becomes the default, which initFields uses for fields of this type. */
        if (n == 0) {
            lua_pushvalue(L, -1);
            lua_setfield(L, decl, "#default");
        }
        /* Each symbol maps to its position counted from 1, so two symbols a and b get 1 and 2. */
        lua_pushinteger(L, ++n);
        lua_rawset(L, decl);
    }
}

/* class: "class" ["(" designator ")"] ("{" fields "}" | fields "end") */
static void parseClass(TNParseContext *c, TNScope *s, int decl)
{
    lua_State *L = c->L;
    TNToken t;
    int n = 0, brace;
    tnP_next(c);
    if (tnP_peekIs(c, Tok_Lpar)) {
        int i, m;
        tnP_next(c);
        t = tnP_peek(c);
        tnP_parseDesignator(c, s); /* cont super */
        if (tnP_kindOf(L, -1) != TN_ClassDecl)
            tnP_fail(c, t.loc, "invalid superclass");
        t = tnP_next(c);
        if (t.tok != Tok_Rpar)
            tnP_fail(c, t.loc, "expecting ')'");
        m = (int)lua_objlen(L, -1);
        /* Inherited fields are entered by name and by number before the fields of the class
           itself. With two inherited fields the first new one gets number 3. The field tables are
           shared with the superclass, so their "#owner" still names the class that declared them. */
        for (i = 1; i <= m; i++) {
            lua_rawgeti(L, -1, i);        /* cont super f */
            lua_getfield(L, -1, "#name"); /* cont super f n */
            lua_pushvalue(L, -2);
            lua_rawset(L, decl);
            lua_rawseti(L, decl, ++n);
        }
        /* Storing the superclass also pops it; the container left by the designator goes with the
           next line. */
        lua_setfield(L, decl, "#super");
        lua_pop(L, 1);
    }
    brace = tnP_peekIs(c, Tok_Lbrace);
    if (brace)
        tnP_next(c);
    for (;;) {
        int f;
        t = tnP_peek(c);
        if (t.tok == Tok_Eof)
            tnP_fail(c, t.loc, "non-terminated class declaration");
        if (brace && t.tok == Tok_Rbrace) {
            tnP_next(c);
            return;
        }
        if (!brace && (t.tok == Tok_End || t.tok == Tok_Else || t.tok == Tok_Elsif)) {
            tnP_next(c);
            return;
        }
        tnP_next(c);
        if (t.tok != Tok_Ident)
            tnP_fail(c, t.loc, "expecting identifier");
        tnP_pushTokText(L, t);
        /* Since inherited fields were copied in under their names, this also refuses a field that
           repeats one of the superclass. */
        lua_rawget(L, decl);
        if (!lua_isnil(L, -1))
            tnP_fail(c, t.loc, "duplicate field name");
        lua_pop(L, 1);
        tnP_expect(c, Tok_Colon, "expecting ':'");
        lua_newtable(L); /* f */
        f = lua_gettop(L);
        lua_pushinteger(L, TN_FieldDecl);
        lua_setfield(L, f, "#kind");
        tnP_setLocation(c, f, t.loc);
        tnP_pushTokText(L, t);
        lua_setfield(L, f, "#name");
        lua_pushvalue(L, decl);
        lua_setfield(L, f, "#owner");
        {
            TNToken tt = tnP_peek(c);
            tnP_parseType(c, s); /* f type */
            /* The type is peeked at before parsing so that the error can point at the type and not
               at the field name. */
            if (tnP_kindOf(L, -1) == TN_ClassDecl)
                tnP_fail(c, tt.loc, "fields cannot be of class type; use a list instead");
        }
        lua_setfield(L, f, "#type");
        tnP_pushTokText(L, t);
        lua_pushvalue(L, f);
        lua_rawset(L, decl);
        /* The name entry serves lookup, the numbered entry keeps the order of declaration for
           initFields and for classes derived from this one. */
        lua_rawseti(L, decl, ++n);
        if (tnP_peekIs(c, Tok_Semicolon))
            tnP_next(c);
    }
}

/* type declaration: "type" name [mark] "=" (enumeration | class) */
void tnP_parseTypeDecl(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), decl;
    TNName name;
    TNToken t;
    tnP_next(c);
    tnP_parseName(c, s, &name);
    if (name.visi == TN_PublicDefault)
        tnP_fail(c, name.markLoc, "'!' is not applicable here");
    tnP_expect(c, Tok_Assign, "expecting '='");
    /* The token is only peeked at, because parseEnum and parseClass each consume their own opening
       token. */
    t = tnP_peek(c);
    if (t.tok != Tok_Lpar && t.tok != Tok_Class)
        tnP_fail(c, t.loc, "invalid type declaration");
    decl = tnP_newDecl(c, t.tok == Tok_Lpar ? TN_EnumDecl : TN_ClassDecl, name.tok.loc);
    /* The type is in scope before its body is read, so a class can have a field that is a list of
       its own type. */
    tnP_addToScope(c, s, decl, &name);
    if (t.tok == Tok_Lpar)
        parseEnum(c, decl);
    else
        parseClass(c, s, decl);
    lua_settop(L, top);
}

/* ---------------------------------------------------------------- submodules */

/* Joins the path at rel to the current module's directory; fails with msg. */
void tnP_pushJoinedToDir(TNParseContext *c, int rel, uint32_t loc, const char *msg)
{
    lua_State *L = c->L;
    /* A relative index such as -1 would refer to the directory once that is pushed, so it is made
       absolute first. */
    rel = tn_absIndex(L, rel);
    lua_pushstring(L, c->dir); /* dir */
    if (tn_addPath(L, -1, rel) != 0)
        tnP_fail(c, loc, msg);
    lua_remove(L, -2); /* p */
}

/* A link can name the folder of an enclosing module by another path; reading
   it would read the same files again, one level deeper each time. */
static int isSameFolder(const struct stat *folder, const char *normalized)
{
    struct stat other;
    /* Device and inode number together identify a folder whatever path leads to it. A path that
       cannot be examined counts as a different folder. */
    return stat(tn_denormalizePath(normalized), &other) == 0 && other.st_dev == folder->st_dev
           && other.st_ino == folder->st_ino;
}

/* module arguments: "(" {name [("=" | ":=") expression] [","]} ")" */
static void parseModuleArgs(TNParseContext *c, TNScope *s, TNToken subName)
{
    lua_State *L = c->L;
    int visible;
    tnP_next(c);
    for (;;) {
        TNToken t = tnP_next(c);
        const char *key;
        if (t.tok == Tok_Rpar)
            return;
        if (t.tok == Tok_Comma)
            continue;
        if (t.tok == Tok_Eof)
            tnP_fail(c, t.loc, "non-terminated module parameter list");
        if (t.tok != Tok_Ident)
            tnP_fail(c, t.loc, "expexting an identifier");
        if (tnP_peekIs(c, Tok_Assign) || tnP_peekIs(c, Tok_ColonEqual)) {
            TNToken e;
            tnP_next(c);
            e = tnP_peek(c);
            tnP_parseExpression(c, s, 0); /* v t */
            /* Arguments are handed on as text, which only values of basic types can be turned
               into. */
            if (tnP_kindOf(L, -1) != TN_BaseType)
                tnP_fail(c, e.loc, "parameter value must be of basic type");
            lua_pop(L, 1);
            /* lua_tostring does not convert booleans, so they are written out as words. */
            if (lua_isboolean(L, -1)) {
                lua_pushstring(L, lua_toboolean(L, -1) ? "true" : "false");
                lua_remove(L, -2);
            } else {
                lua_pushstring(L, lua_tostring(L, -1));
                lua_remove(L, -2);
            }
        } else {
            /* A name without a value is a switch: "(x)" means the same as "(x = true)". */
            lua_pushliteral(L, "true"); /* text */
        }
        /* Builds the key under which the submodule will look the parameter up. For parameter x of
           submodule b declared in module a it is "a.b.x", the name tnP_parseVarDecl forms when it
           reaches that declaration in b. */
        pushQualifiedParam(c, subName, &visible); /* text q */
        lua_pushliteral(L, ".");
        tnP_pushTokText(L, t);
        lua_concat(L, 3); /* text key */
        key = lua_tostring(L, -1);
        lua_pushvalue(L, -1);
        lua_rawget(L, c->params); /* text key old */
        /* A value that is already present comes from further out and wins. The inner one is
           dropped with a warning, and key stays valid for the message because its string is popped
           only afterwards. */
        if (!lua_isnil(L, -1)) {
            tnP_logAt(c, TN_Warning, tn_stackedSourceName(c->lex), t.loc,
                      "parameter %s is overridden by outer value", key);
            lua_pop(L, 3);
            continue;
        }
        lua_pop(L, 1);
        /* A parameter is stored as a list of texts, here with a single entry. */
        lua_createtable(L, 1, 0); /* text key list */
        lua_pushvalue(L, -3);
        lua_rawseti(L, -2, 1);
        lua_rawset(L, c->params); /* text */
        lua_pop(L, 1);
    }
}

/* submodule declaration: ("subdir" | "submod" | "submodule") name [mark]
   [("=" | ":=") (path | name)] ["else" path] ["(" module arguments ")"] */
void tnP_parseSubmodule(TNParseContext *c, TNScope *s)
{
    lua_State *L = c->L;
    int top = lua_gettop(L), sub, dirText, alt = 0, quoted = 0, isPath = 0, up;
    int haveFolder;
    struct stat folder;
    TNToken kw = tnP_next(c), dirTok;
    TNName name;
    lua_getfield(L, TN_NewModule, "#dummy");
    if (lua_toboolean(L, -1)) {
        tnP_logAt(c, TN_Error, c->file, tnP_peek(c).loc, "submod declarations not allowed here");
        tnP_raise(c);
    }
    lua_pop(L, 1);
    tnP_parseName(c, s, &name);
    if (name.visi == TN_PublicDefault)
        tnP_fail(c, name.markLoc, "'!' is not applicable here");
    /* Without "=", the name of the submodule is also the name of its directory. */
    dirTok = name.tok;
    if (tnP_peekIs(c, Tok_Assign) || tnP_peekIs(c, Tok_ColonEqual)) {
        tnP_next(c);
        dirTok = tnP_next(c);
        if (dirTok.tok != Tok_Path && dirTok.tok != Tok_Ident)
            tnP_fail(c, dirTok.loc, "expecting a path or an ident");
        isPath = dirTok.tok == Tok_Path;
    }
    quoted = isPath && dirTok.val[0] == '\'';
    if (quoted)
        tnP_pushUnquoted(L, dirTok);
    else
        tnP_pushTokText(L, dirTok);
    dirText = lua_gettop(L);
    /* For subdir a path may name only a direct child: "./lib" is reduced to "lib", while "./a/b"
       and paths starting with "//" or ".." are refused. */
    if (kw.tok == Tok_Subdir && isPath) {
        const char *d = lua_tostring(L, dirText);
        if ((d[0] == '/' && d[1] == '/') || (d[0] == '.' && d[1] == '.') || strcmp(d, ".") == 0)
            tnP_fail(c, dirTok.loc, "this path is not supported here");
        if (d[0] == '.' && d[1] == '/')
            d += 2;
        if (strchr(d, '/'))
            tnP_fail(c, dirTok.loc, "expecting an immediate subdirectory");
        /* d points into the string at dirText, so the shortened copy has to be pushed before that
           slot is replaced. */
        lua_pushstring(L, d);
        lua_replace(L, dirText);
        isPath = 0;
    }
    if (tnP_peekIs(c, Tok_Else)) {
        TNToken p;
        tnP_next(c);
        p = tnP_next(c);
        if (p.tok != Tok_Path)
            tnP_fail(c, p.loc, "expecting a path after 'else'");
        if (p.val[0] == '\'') {
            const char *a = tnP_pushUnquoted(L, p); /* a */
            /* A quoted path may lack any leading dot or slash; it is then put behind the current
               directory. One that starts with "//" is taken as it stands. */
            if (!(a[0] == '/' && a[1] == '/') && a[0] != '.') {
                lua_pushstring(L, c->dir);
                lua_pushliteral(L, "/");
                lua_pushvalue(L, -3);
                lua_concat(L, 3);
                lua_remove(L, -2);
            } else if (a[0] == '.') {
                tnP_pushJoinedToDir(c, -1, p.loc, "cannot convert this path (1)");
                lua_remove(L, -2);
            }
        } else {
            tnP_pushTokText(L, p);
            if (tnP_firstChar(L, -1) == '.') {
                tnP_pushJoinedToDir(c, -1, p.loc, "cannot convert this path (1)");
                lua_remove(L, -2);
            }
        }
        /* Index 0 is never a stack slot, so alt == 0 can mean that no alternative path was given. */
        alt = lua_gettop(L);
        tnP_addPathRef(c, alt, p.loc);
    }
    /* The arguments go into the shared parameter table, so they must be read before tn_parseModule
       runs on the submodule below. */
    if (tnP_peekIs(c, Tok_Lpar))
        parseModuleArgs(c, s, name.tok);

    lua_newtable(L); /* sub */
    sub = lua_gettop(L);
    lua_pushinteger(L, TN_ModuleDef);
    lua_setfield(L, sub, "#kind");
    lua_pushvalue(L, TN_NewModule);
    /* The link to the enclosing module is what pushQualifiedParam and the directory check below
       follow outwards; the root is recognised by not having one. */
    lua_setfield(L, sub, "^");
    tnP_addToScope(c, s, sub, &name);
    /* This path is made of the declared names and not of folder names, so it stays within the
       parent even when the sources lie elsewhere. The location on disk goes into "#fsrdir". */
    lua_getfield(L, TN_NewModule, "#rdir");
    lua_pushliteral(L, "/");
    tnP_pushTokText(L, name.tok);
    lua_concat(L, 3);
    lua_setfield(L, sub, "#rdir");
    tnP_pushTokText(L, name.tok);
    lua_setfield(L, sub, "#dirname");
    lua_pushinteger(L, ROW(name.tok.loc));
    lua_setfield(L, sub, "#row");
    lua_pushinteger(L, COL(name.tok.loc));
    lua_setfield(L, sub, "#col");
    if (alt) {
        lua_pushvalue(L, alt);
        lua_setfield(L, sub, "#altmod");
    }

    /* the absolute directory */
    {
        const char *d = lua_tostring(L, dirText);
        if (d[0] == '/' && d[1] == '/') {
            lua_pushvalue(L, dirText);
        } else if (d[0] == '.') {
            tnP_pushJoinedToDir(c, dirText, dirTok.loc, "cannot convert this path (4)");
        } else {
            /* A plain name is put behind the current directory: "lib" in "//p/a" gives
               "//p/a/lib". */
            lua_pushstring(L, c->dir);
            lua_pushliteral(L, "/");
            lua_pushvalue(L, dirText);
            lua_concat(L, 3);
        }
    }
    up = lua_gettop(L); /* absdir */
    /* The new folder is examined once, ahead of the walk. If it does not exist, only the path
       texts are compared below. */
    haveFolder = stat(tn_denormalizePath(lua_tostring(L, up)), &folder) == 0;
    /* relative to the root module's directory */
    lua_pushvalue(L, TN_NewModule); /* absdir m */
    for (;;) {
        lua_getfield(L, -1, "#dir"); /* absdir m dir */
        /* Without this check a module that names its own folder or an outer one would be parsed
           inside itself without end. Equal texts settle it without a file system call. */
        if (lua_rawequal(L, -1, up) || (haveFolder && isSameFolder(&folder, lua_tostring(L, -1))))
            tnP_fail(c, dirTok.loc, "path points to the same directory as current or outer module");
        lua_getfield(L, -2, "^"); /* absdir m dir up */
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        /* The parent takes the slot of the module just checked, so the loop keeps three values on
           the stack however deep the nesting is. */
        lua_replace(L, -3); /* absdir up dir */
        lua_pop(L, 1);
    }
    /* absdir root rootdir */
    if (tn_relativePath(lua_tostring(L, -1), lua_tostring(L, up)) != 0)
        tnP_fail(c, dirTok.loc, "error creating relative file system path");
    lua_pushstring(L, tn_normalizedPath());
    /* tn_relativePath leaves its result for tn_normalizedPath to return, so it is copied into a
       Lua string before any other path operation. */
    lua_setfield(L, sub, "#fsrdir");
    lua_pop(L, 2); /* absdir */

    lua_pushcfunction(L, tn_parseModule);
    lua_pushvalue(L, up);
    lua_pushvalue(L, sub);
    lua_pushvalue(L, c->params);
    /* The module is parsed in a call of its own, with its directory, its definition and the shared
       parameters as arguments. The call is not protected, so an error in the submodule also ends
       the parsing of this module. */
    lua_call(L, 3, 1); /* absdir sub' */
    lua_getfield(L, s->table, "#inst");
    tnP_pushTokText(L, name.tok);
    /* The instance of the submodule is read after the call and stored under its name in this
       scope, which is how later code reaches its values. */
    lua_getfield(L, sub, "#inst");
    lua_rawset(L, -3);
    lua_settop(L, top);
}
