#include "engine.h"

#include <TARN/tnhost.h>
#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnrunner.h>
#include <TARN/tnunicode.h>
#include <TARN/tnvisitor.h>

#include <utils/orbprocess.h>

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>

#include <unistd.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

// The built-in definitions are linked from a static library; registering them
// here keeps ":/tarn/builtins.lua" available wherever the engine is used.
static int registerTarnResources()
{
    Q_INIT_RESOURCE(tarn);
    return 0;
}
Q_CONSTRUCTOR_FUNCTION(registerTarnResources)

namespace tarn {

Q_LOGGING_CATEGORY(engineLog, "vortane.tarn.engine", QtWarningMsg)

namespace {

// Restores the stack depth on every path out of a query.
class StackGuard
{
public:
    explicit StackGuard(lua_State *L) : m_L(L), m_top(L ? lua_gettop(L) : 0) {}
    ~StackGuard()
    {
        if (m_L)
            lua_settop(m_L, m_top);
    }

private:
    lua_State *m_L;
    int m_top;
};

const char *textAt(lua_State *L, int index)
{
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : nullptr;
}

// Kind of the table at index, 0 when it has none.
int kindOf(lua_State *L, int index)
{
    if (!lua_istable(L, index))
        return 0;
    lua_getfield(L, index, "#kind"); /* kind */
    const int kind = int(lua_tointeger(L, -1));
    lua_pop(L, 1); /* */
    return kind;
}

// The "#ref" of the table at index, 0 when it is none.
int refOf(lua_State *L, int index)
{
    if (!lua_istable(L, index))
        return 0;
    lua_getfield(L, index, "#ref"); /* ref */
    const int ref = int(lua_tointeger(L, -1));
    lua_pop(L, 1); /* */
    return ref;
}

bool loadLib(lua_State *L, const QByteArray &source, const char *name)
{
    if (luaL_loadbuffer(L, source.constData(), size_t(source.size()), name) != 0) { /* err */
        qCCritical(engineLog, "%s", lua_tostring(L, -1));
        lua_pop(L, 1); /* */
        return false;
    }
    const int status = lua_pcall(L, 0, 1, 0); /* lib|err */
    if (status != 0) {
        if (status == LUA_ERRMEM)
            qCCritical(engineLog, "Lua memory exception");
        else if (status == LUA_ERRERR)
            qCCritical(engineLog, "Lua unknown error");
        else
            qCCritical(engineLog, "%s", lua_tostring(L, -1));
        lua_pop(L, 1); /* */
        return false;
    }
    lua_getglobal(L, "package");  /* lib package */
    lua_getfield(L, -1, "loaded"); /* lib package loaded */
    lua_pushvalue(L, -3);          /* lib package loaded lib */
    lua_setfield(L, -2, name);     /* lib package loaded */
    lua_pop(L, 2);                 /* lib */
    return true;
}

// Pushes a table mapping each designator to value, or nil without any.
void pushTargets(lua_State *L, const QByteArrayList &targets, bool asText)
{
    if (targets.isEmpty()) {
        lua_pushnil(L); /* nil */
        return;
    }
    lua_createtable(L, 0, targets.size()); /* t */
    for (const QByteArray &target : targets) {
        lua_pushlstring(L, target.constData(), size_t(target.size())); /* t key */
        if (asText)
            lua_pushliteral(L, "true"); /* t key v */
        else
            lua_pushboolean(L, 1); /* t key v */
        lua_rawset(L, -3);         /* t */
    }
}

QString osPath(const char *normalized)
{
    return QString::fromUtf8(tn_denormalizePath(normalized));
}

void logWith(Engine::Logger logger, void *data, int level, const char *file,
             const char *format, ...)
{
    va_list args;
    va_start(args, format);
    logger(level, data, file, 0, format, args);
    va_end(args);
}

} // namespace

class Engine::Imp
{
public:
    bool call(int nargs, int nresults, const char *what);

    lua_State *L = nullptr;
    Logger logger = nullptr;
    void *loggerData = nullptr;
};

bool Engine::Imp::call(int nargs, int nresults, const char *what)
{
    const int status = lua_pcall(L, nargs, nresults, 0);
    if (status == 0)
        return true;
    if (status == LUA_ERRRUN) {
        const char *text = textAt(L, -1);
        if (logger) {
            if (text)
                logWith(logger, loggerData, TN_Error, what, "%s", text);
        } else {
            qCCritical(engineLog, "%s", text ? text : "LUA_ERRRUN with no message");
        }
    } else if (status == LUA_ERRMEM) {
        if (logger)
            logWith(logger, loggerData, TN_Error, what, "out of memory");
        else
            qCCritical(engineLog, "out of memory");
    } else {
        qCCritical(engineLog, "Lua unknown error");
    }
    lua_pop(L, 1);
    return false;
}

namespace {

// The compile test's compiler, its address space limited in the child
// before it starts: a compiler reading an endless include would otherwise
// take the machine's memory within its time limit.
class CompileTestProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        if (tn_limitAddressSpace(TN_COMPILE_TEST_ADDRESS_SPACE) != 0)
            ::_exit(127);
    }
};

// The parse-time compile test hands over its argument list, checked against
// the engine's option allowlist; it runs as it is, without a shell, with
// nothing to read on its standard input.
int runTrycompile(const char *const *argv, void *)
{
    QStringList args;
    for (const char *const *arg = argv + 1; *arg; ++arg)
        args.append(QString::fromUtf8(*arg));
    CompileTestProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromUtf8(argv[0]), args);
    if (!process.waitForStarted())
        return TN_ProgramNotStarted;
    if (!process.waitForFinished(TN_COMPILE_TEST_TIME_LIMIT_MS)) {
        process.kill();
        process.waitForFinished();
        return TN_ProgramTimedOut;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : TN_ProgramKilled;
}

// The model's state runs no shell commands; only the build tools do.
int refuseCommand(const char *, void *)
{
    return 1;
}

} // namespace

Engine::Engine()
    : d_imp(new Imp)
{
    lua_State *L = tn_newState();
    d_imp->L = L;
    if (!L)
        return;
    static const luaL_Reg libs[] = {
        {"", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_DBLIBNAME, luaopen_debug},
        {nullptr, nullptr},
    };
    for (const luaL_Reg *lib = libs; lib->func; ++lib) {
        lua_pushcfunction(L, lib->func); /* f */
        lua_pushstring(L, lib->name);    /* f name */
        lua_call(L, 1, 0);               /* */
    }
    lua_pushcfunction(L, tn_openLib); /* f */
    lua_pushliteral(L, "TARN");       /* f name */
    lua_call(L, 1, 0);                /* */
    for (const char *flag : {"#haveXref", "#haveNumRefs", "#haveLocInfo", "#haveFullAst"}) {
        lua_pushboolean(L, 1);  /* true */
        lua_setglobal(L, flag); /* */
    }
    tn_setRunProgramHook(L, runTrycompile, nullptr);
    tn_setRunCommandHook(L, refuseCommand, nullptr);
}

Engine::~Engine()
{
    if (d_imp->L)
        tn_closeState(d_imp->L);
    delete d_imp;
}

lua_State *Engine::luaState() const
{
    return d_imp->L;
}

void Engine::setLogger(Logger logger, void *data)
{
    if (!d_imp->L)
        return;
    d_imp->logger = logger;
    d_imp->loggerData = data;
    tn_setLogger(d_imp->L, logger, data);
}

int Engine::getRef(int index)
{
    lua_State *L = d_imp->L;
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    lua_getfield(L, index, "#ref"); /* ref */
    if (!lua_isnil(L, -1)) {
        const int ref = int(lua_tointeger(L, -1));
        lua_pop(L, 1); /* */
        return ref;
    }
    lua_pop(L, 1);             /* */
    lua_getglobal(L, "#refs"); /* refs */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1); /* */
        return 0;
    }
    const int ref = int(lua_objlen(L, -1)) + 1;
    lua_pushinteger(L, ref);        /* refs n */
    lua_setfield(L, index, "#ref"); /* refs */
    lua_pushvalue(L, index);        /* refs t */
    lua_rawseti(L, -2, ref);        /* refs */
    lua_pop(L, 1);                  /* */
    return ref;
}

bool Engine::pushRef(int ref)
{
    lua_State *L = d_imp->L;
    if (!L || ref <= 0)
        return false;
    lua_getglobal(L, "#refs"); /* refs */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1); /* */
        return false;
    }
    lua_rawgeti(L, -1, ref); /* refs t */
    lua_remove(L, -2);       /* t */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1); /* */
        return false;
    }
    return true;
}

bool Engine::parse(const ParseParams &params, bool select)
{
    lua_State *L = d_imp->L;
    if (!L)
        return false;
    StackGuard guard(L);
    lua_pushlstring(L, params.buildMode.constData(), size_t(params.buildMode.size())); /* mode */
    lua_setglobal(L, "#build_mode");                                                   /* */

    QFile file(QStringLiteral(":/tarn/builtins.lua"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(engineLog, "cannot open builtins.lua");
        return false;
    }
    if (!loadLib(L, file.readAll(), "builtins")) /* builtins */
        return false;
    lua_pushvalue(L, -1);          /* builtins builtins */
    lua_setglobal(L, "#builtins"); /* builtins */
    lua_getfield(L, -1, "#inst");  /* builtins inst */
    lua_replace(L, -2);            /* inst */
    if (!lua_istable(L, -1))
        return false;

    const auto setText = [L](const QByteArray &field, const QByteArray &value) {
        lua_pushlstring(L, value.constData(), size_t(value.size())); /* inst v */
        lua_setfield(L, -2, field.constData());                      /* inst */
    };
    const auto setNumber = [L](const QByteArray &field, int value) {
        lua_pushinteger(L, value);              /* inst v */
        lua_setfield(L, -2, field.constData()); /* inst */
    };
    for (const QByteArray &prefix : {QByteArray("host_"), QByteArray("target_")}) {
        setText(prefix + "cpu", params.cpu);
        setText(prefix + "os", params.os);
        setText(prefix + "wordsize", params.wordSize);
        setText(prefix + "toolchain", params.toolchain);
        setNumber(prefix + "toolchain_ver", params.toolchainVer);
    }
    // A path the engine cannot take is reported and used as it was given;
    // the buffer would hold a cut or stale path.
    QByteArray toolchainPath = params.toolchainPath;
    if (tn_normalizePath(params.toolchainPath.constData()) == TN_PathOk)
        toolchainPath = tn_normalizedPath();
    else if (d_imp->logger)
        logWith(d_imp->logger, d_imp->loggerData, TN_Error, params.rootSourceDir.constData(),
                "error normalizing toolchain path %s", params.toolchainPath.constData());
    setText("#toolchain_path", toolchainPath);
    setText("target_toolchain_path", toolchainPath);
    setText("#toolchain_prefix", params.toolchainPrefix);
    setText("target_toolchain_prefix", params.toolchainPrefix);
    setNumber("host_cpu_ver", 0);
    setNumber("target_cpu_ver", 0);

    lua_getglobal(L, "TARN");       /* inst TARN */
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "compile"); /* inst TARN compile */
    lua_remove(L, -2);              /* inst compile */
    lua_pushlstring(L, params.rootSourceDir.constData(), size_t(params.rootSourceDir.size()));
    lua_pushlstring(L, params.buildDir.constData(), size_t(params.buildDir.size()));
    if (params.params.isEmpty()) {
        lua_pushnil(L); /* inst compile src build nil */
    } else {
        lua_createtable(L, 0, params.params.size()); /* inst compile src build t */
        for (const auto &param : params.params) {
            const QByteArray value = param.second.isEmpty() ? QByteArray("true") : param.second;
            lua_pushlstring(L, param.first.constData(), size_t(param.first.size())); /* t k */
            lua_pushlstring(L, value.constData(), size_t(value.size()));             /* t k v */
            lua_rawset(L, -3);                                                       /* t */
        }
    }
    const char *what = params.rootSourceDir.constData();
    if (!d_imp->call(3, 0, what)) /* inst */
        return false;
    if (!select)
        return true;
    lua_pushcfunction(L, tn_selectProducts); /* inst f */
    lua_getglobal(L, "#root");               /* inst f root */
    pushTargets(L, params.targets, false);   /* inst f root targets */
    lua_getglobal(L, "#builtins");           /* inst f root targets builtins */
    if (!d_imp->call(3, 1, what))            /* inst list */
        return false;
    lua_pushcfunction(L, tn_markActiveProducts); /* inst list f */
    lua_pushvalue(L, -2);                        /* inst list f list */
    lua_newtable(L);                             /* inst list f list order */
    return d_imp->call(2, 0, what);              /* inst list */
}

namespace {

// What the visitor's callbacks hand on to the caller's and to the logger.
struct VisitContext
{
    Engine::BeginOp beginOp;
    Engine::Param paramOp;
    Engine::EndOp endOp;
    Engine::Fork forkOp;
    void *user;
    Engine::Logger logger;
    void *loggerData;

    static VisitContext *of(void *data) { return static_cast<VisitContext *>(data); }
    static int begin(int op, const char *command, int toolchain, int os, void *data)
    {
        return of(data)->beginOp(op, command, toolchain, os, of(data)->user);
    }
    static void param(int kind, const char *value, void *data)
    {
        of(data)->paramOp(kind, value, of(data)->user);
    }
    static void end(void *data) { of(data)->endOp(of(data)->user); }
    static void fork(int n, void *data) { of(data)->forkOp(n, of(data)->user); }
    static void log(int level, void *data, const char *file, uint32_t loc, const char *format,
                    va_list args)
    {
        of(data)->logger(level, of(data)->loggerData, file, loc, format, args);
    }
};

} // namespace

bool Engine::visit(BeginOp beginOp, Param param, EndOp endOp, Fork fork, void *user,
                   const QByteArrayList &targets)
{
    lua_State *L = d_imp->L;
    if (!L)
        return false;
    StackGuard guard(L);
    lua_pushcfunction(L, tn_resetOutputs); /* f */
    lua_getglobal(L, "#root");             /* f root */
    if (!d_imp->call(1, 0, nullptr))       /* */
        return false;
    lua_pushcfunction(L, tn_selectProducts); /* f */
    lua_getglobal(L, "#root");               /* f root */
    pushTargets(L, targets, true);           /* f root targets */
    lua_getglobal(L, "#builtins");           /* f root targets builtins */
    if (!d_imp->call(3, 1, nullptr))         /* list */
        return false;
    const int list = lua_gettop(L);
    VisitContext context{beginOp, param, endOp, fork, user, d_imp->logger, d_imp->loggerData};
    for (int i = 1; i <= int(lua_objlen(L, list)); ++i) {
        lua_pushcfunction(L, tn_visitProduct); /* list f */
        lua_rawgeti(L, list, i);               /* list f product */
        TNVisitorCallbacks *callbacks = tn_allocCallbacks(L); /* list f product record */
        // The record has one data pointer for all callbacks, the log callback
        // included; each callback gets its own data back through the context.
        callbacks->d_data = &context;
        callbacks->d_log = context.logger ? VisitContext::log : nullptr;
        callbacks->d_begin = beginOp ? VisitContext::begin : nullptr;
        callbacks->d_param = param ? VisitContext::param : nullptr;
        callbacks->d_end = endOp ? VisitContext::end : nullptr;
        callbacks->d_fork = fork ? VisitContext::fork : nullptr;
        if (!d_imp->call(2, 0, nullptr)) /* list */
            return false;
    }
    return true;
}

bool Engine::createBuildDirs()
{
    lua_State *L = d_imp->L;
    if (!L)
        return false;
    StackGuard guard(L);
    lua_getglobal(L, "#root");     /* root */
    lua_getglobal(L, "#builtins"); /* root builtins */
    if (!lua_istable(L, -1) || !lua_istable(L, -2))
        return false;
    lua_getfield(L, -1, "#inst"); /* root builtins inst */
    if (!lua_istable(L, -1))
        return false;
    lua_pushcfunction(L, tn_createBuildDirs); /* root builtins inst f */
    lua_pushvalue(L, -4);                     /* ... f root */
    lua_getfield(L, -3, "root_build_dir");    /* ... f root dir */
    return d_imp->call(2, 0, nullptr);
}

int Engine::getRootModule()
{
    lua_State *L = d_imp->L;
    if (!L)
        return 0;
    StackGuard guard(L);
    lua_getglobal(L, "#root"); /* root */
    return refOf(L, -1);
}

int Engine::getGlobals()
{
    lua_State *L = d_imp->L;
    if (!L)
        return 0;
    StackGuard guard(L);
    lua_getglobal(L, "#builtins"); /* builtins */
    if (!lua_istable(L, -1))
        return 0;
    lua_getfield(L, -1, "#inst"); /* builtins inst */
    if (!lua_istable(L, -1))
        return 0;
    return getRef(-1);
}

QList<int> Engine::moduleElements(int module, std::initializer_list<int> kinds)
{
    QList<int> result;
    StackGuard guard(d_imp->L);
    if (!pushRef(module)) /* m */
        return result;
    lua_State *L = d_imp->L;
    const int m = lua_gettop(L);
    for (int i = 1; i <= int(lua_objlen(L, m)); ++i) {
        lua_rawgeti(L, m, i); /* m e */
        if (std::find(kinds.begin(), kinds.end(), kindOf(L, -1)) != kinds.end())
            result.append(getRef(-1));
        lua_pop(L, 1); /* m */
    }
    return result;
}

QList<int> Engine::getSubModules(int module)
{
    return moduleElements(module, {3});
}

QList<int> Engine::getDecls(int module)
{
    return moduleElements(module, {3, 4, 5, 6, 7, 10});
}

QList<int> Engine::getAllProducts(int module, int kind, bool onlyActive)
{
    QList<int> result;
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(module)) /* m */
        return result;
    const int m = lua_gettop(L);
    lua_getglobal(L, "#builtins"); /* m builtins */
    if (!lua_istable(L, -1))
        return result;
    lua_getfield(L, -1, kind == 2 ? "Executable" : kind == 3 ? "CompiledProduct" : "Product");
    const int klass = lua_gettop(L); /* m builtins class */
    for (int i = 1; i <= int(lua_objlen(L, m)); ++i) {
        lua_rawgeti(L, m, i); /* ... e */
        const int e = lua_gettop(L);
        bool take = false;
        if (kindOf(L, e) == 6) {
            lua_getfield(L, e, "#ctr");    /* ... e ctr */
            lua_getfield(L, e, "#active"); /* ... e ctr active */
            lua_getfield(L, e, "#type");   /* ... e ctr active type */
            take = !lua_isnil(L, -3) && (!lua_isnil(L, -2) || !onlyActive)
                   && lua_istable(L, -1);
            if (take && !tn_isa(L, klass, -1)) {
                take = false;
                if (kind == 1) {
                    lua_getfield(L, -1, "sources");  /* ... type sources */
                    lua_getfield(L, -2, "use_deps"); /* ... type sources use_deps */
                    take = !lua_isnil(L, -2) && lua_isnil(L, -1);
                }
            }
        }
        if (take)
            result.append(refOf(L, e));
        lua_settop(L, klass); /* m builtins class */
    }
    return result;
}

void Engine::collectProducts(int module, QList<int> &list, int kind, bool onlyActive)
{
    for (int sub : getSubModules(module))
        collectProducts(sub, list, kind, onlyActive);
    list.append(getAllProducts(module, kind, onlyActive));
}

namespace {

// Appends each text of t[field] to out: paths joined to the directory at dir
// (when they are relative and the join works) and in the OS form.
void appendItems(lua_State *L, int t, const char *field, int dir, bool isPath, QStringList *out)
{
    lua_getfield(L, t, field); /* list */
    const int list = lua_gettop(L);
    if (lua_istable(L, list)) {
        for (int i = 1; i <= int(lua_objlen(L, list)); ++i) {
            lua_rawgeti(L, list, i); /* list v */
            const char *text = textAt(L, -1);
            if (text) {
                if (!isPath) {
                    out->append(QString::fromUtf8(text));
                } else {
                    if (text[0] != '/' && dir && tn_addPath(L, dir, -1) == 0) /* list v joined */
                        text = lua_tostring(L, -1);
                    out->append(osPath(text));
                }
            }
            lua_settop(L, list); /* list */
        }
    }
    lua_pop(L, 1); /* */
}

// getDefines and getIncludePaths: the configs' values first, recursively.
// Each level keeps two values on the stack, which grows only on request.
void walkInstance(lua_State *L, int inst, const char *field, bool isPath, QStringList *out)
{
    if (!lua_istable(L, inst) || !lua_checkstack(L, 8))
        return;
    lua_getfield(L, inst, "configs"); /* configs */
    const int configs = lua_gettop(L);
    if (lua_istable(L, configs)) {
        for (int i = 1; i <= int(lua_objlen(L, configs)); ++i) {
            lua_rawgeti(L, configs, i); /* configs c */
            walkInstance(L, lua_gettop(L), field, isPath, out);
            lua_settop(L, configs); /* configs */
        }
    }
    tn_pushOwnerField(L, inst, "#dir"); /* configs dir */
    const int dir = lua_isstring(L, -1) ? lua_gettop(L) : 0;
    appendItems(L, inst, field, dir, isPath, out);
    lua_settop(L, configs - 1); /* */
}

} // namespace

QStringList Engine::getAllSources(int product, bool withGenerated)
{
    QStringList result;
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(product)) /* p */
        return result;
    lua_getfield(L, -1, "#owner"); /* p owner */
    if (lua_istable(L, -1))
        lua_getfield(L, -1, "#dir"); /* p owner dir */
    else
        lua_pushnil(L); /* p owner nil */
    const int dir = lua_isstring(L, -1) ? lua_gettop(L) : 0;
    lua_getfield(L, -3, "#inst"); /* p owner dir inst */
    if (!lua_istable(L, -1))
        return result;
    const int inst = lua_gettop(L);
    appendItems(L, inst, "sources", dir, true, &result);
    if (withGenerated)
        appendItems(L, inst, "#generated", dir, true, &result);
    return result;
}

bool Engine::hasGeneratedSources(int product)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(product)) /* p */
        return false;
    lua_getfield(L, -1, "#inst"); /* p inst */
    if (!lua_istable(L, -1))
        return false;
    lua_getfield(L, -1, "#generated"); /* p inst list */
    const int list = lua_gettop(L);
    if (!lua_istable(L, list))
        return false;
    for (int i = 1; i <= int(lua_objlen(L, list)); ++i) {
        lua_rawgeti(L, list, i); /* list v */
        const bool text = textAt(L, -1);
        lua_settop(L, list); /* list */
        if (text)
            return true;
    }
    return false;
}

QByteArrayList Engine::getDefines(int product)
{
    QStringList defines;
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(product)) /* p */
        return {};
    lua_getfield(L, -1, "#inst"); /* p inst */
    walkInstance(L, lua_gettop(L), "defines", false, &defines);
    QByteArrayList result;
    for (const QString &define : qAsConst(defines))
        result.append(define.toUtf8());
    return result;
}

QStringList Engine::getIncludePaths(int product)
{
    QStringList result;
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(product)) /* p */
        return result;
    lua_getfield(L, -1, "#inst"); /* p inst */
    walkInstance(L, lua_gettop(L), "include_dirs", true, &result);
    return result;
}

QByteArray Engine::getDesig(int ref)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* d */
        return {};
    tn_pushQualifiedName(L, lua_gettop(L), "."); /* d name */
    size_t len = 0;
    const char *text = lua_tolstring(L, -1, &len);
    return text ? QByteArray(text, int(len)) : QByteArray();
}

QByteArray Engine::getString(int ref, const char *field, bool fromInstance)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return {};
    if (fromInstance) {
        lua_getfield(L, -1, "#inst"); /* t inst */
        if (!lua_istable(L, -1))
            lua_pop(L, 1); /* t */
    }
    lua_getfield(L, -1, field); /* ... v */
    if (lua_type(L, -1) != LUA_TSTRING)
        return {};
    size_t len = 0;
    const char *text = lua_tolstring(L, -1, &len);
    return QByteArray(text, int(len));
}

QString Engine::getPath(int ref, const char *field)
{
    const QByteArray path = getString(ref, field);
    return path.isEmpty() ? QString() : osPath(path.constData());
}

int Engine::getInteger(int ref, const char *field)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return 0;
    lua_getfield(L, -1, field); /* t v */
    return lua_isnumber(L, -1) ? int(lua_tointeger(L, -1)) : 0;
}

int Engine::getObject(int ref, const char *field)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return 0;
    lua_getfield(L, -1, field); /* t v */
    return lua_istable(L, -1) ? getRef(-1) : 0;
}

int Engine::getOwner(int ref)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return 0;
    lua_getfield(L, -1, "#owner"); /* t owner */
    return refOf(L, -1);
}

int Engine::getOwningModule(int ref)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return 0;
    lua_getfield(L, -1, "#owner"); /* t owner */
    while (lua_istable(L, -1)) {
        if (kindOf(L, -1) == 3)
            return refOf(L, -1);
        lua_getfield(L, -1, "#owner"); /* ... owner next */
        lua_remove(L, -2);             /* ... next */
    }
    return 0;
}

bool Engine::isActive(int ref)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* t */
        return false;
    lua_getfield(L, -1, "#active"); /* t active */
    return !lua_isnil(L, -1);
}

bool Engine::isa(int ref, const char *className)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* d */
        return false;
    lua_getglobal(L, "#builtins"); /* d builtins */
    if (!lua_istable(L, -1) || kindOf(L, -2) != 6)
        return false;
    lua_getfield(L, -1, className); /* d builtins class */
    lua_getfield(L, -3, "#type");   /* d builtins class type */
    return tn_isa(L, -2, -1);
}

int Engine::findModule(const QString &filePath)
{
    lua_State *L = d_imp->L;
    if (!L)
        return 0;
    StackGuard guard(L);
    lua_getglobal(L, "#refs"); /* refs */
    if (!lua_istable(L, -1))
        return 0;
    const QByteArray key = filePath.toUtf8();
    lua_pushlstring(L, key.constData(), size_t(key.size())); /* refs key */
    lua_rawget(L, -2);                                       /* refs m */
    return refOf(L, -1);
}

namespace {

// Pushes "#xref"[file][loc(row, col)]; false (nothing pushed) when absent.
bool pushXrefEntry(lua_State *L, const QString &file, int row, int col)
{
    lua_getglobal(L, "#xref"); /* xref */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1); /* */
        return false;
    }
    const QByteArray key = file.toUtf8();
    lua_pushlstring(L, key.constData(), size_t(key.size())); /* xref key */
    lua_rawget(L, -2);                                       /* xref locs */
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2); /* */
        return false;
    }
    lua_pushinteger(L, lua_Integer(tn_loc(unsigned(row), unsigned(col)))); /* xref locs loc */
    lua_rawget(L, -2);                                                      /* xref locs e */
    lua_replace(L, -3);                                                     /* e locs */
    lua_pop(L, 1);                                                          /* e */
    return true;
}

} // namespace

QList<int> Engine::findDeclByPos(const QString &file, int row, int col)
{
    QList<int> result;
    lua_State *L = d_imp->L;
    if (!L)
        return result;
    StackGuard guard(L);
    if (!pushXrefEntry(L, file, row, col) || !lua_istable(L, -1)) /* e */
        return result;
    const int e = lua_gettop(L);
    lua_pushnil(L); /* e nil */
    while (lua_next(L, e) != 0) { /* e key value */
        lua_pop(L, 1);            /* e key */
        if (lua_istable(L, -1)) {
            const int ref = getRef(-1);
            if (ref)
                result.append(ref);
        }
    }
    return result;
}

QString Engine::findPathByPos(const QString &file, int row, int col)
{
    lua_State *L = d_imp->L;
    if (!L)
        return {};
    StackGuard guard(L);
    if (!pushXrefEntry(L, file, row, col) || lua_type(L, -1) != LUA_TSTRING) /* e */
        return {};
    return osPath(lua_tostring(L, -1));
}

namespace {

// The locations below the table at locs, with the name's length.
QList<Engine::Loc> locsOf(lua_State *L, int locs, quint16 len)
{
    QList<Engine::Loc> result;
    lua_pushnil(L); /* nil */
    while (lua_next(L, locs) != 0) { /* key value */
        lua_pop(L, 1);               /* key */
        if (lua_isnumber(L, -1)) {
            const auto loc = unsigned(lua_tointeger(L, -1));
            result.append({int(tn_row(loc)), quint16(tn_col(loc) + 1), len});
        }
    }
    return result;
}

quint16 nameLength(lua_State *L, int decl)
{
    lua_getfield(L, decl, "#name"); /* name */
    size_t len = 0;
    const char *name = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &len) : nullptr;
    const int chars = name ? tn_countUtf8Chars(name, int(len)) : 0;
    lua_pop(L, 1); /* */
    return quint16(chars);
}

} // namespace

QList<Engine::FileLocs> Engine::getUsages(int ref)
{
    QList<FileLocs> result;
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* d */
        return result;
    const quint16 len = nameLength(L, -1);
    lua_getfield(L, -1, "#xref"); /* d xref */
    if (!lua_istable(L, -1))
        return result;
    const int xref = lua_gettop(L);
    lua_pushnil(L); /* d xref nil */
    while (lua_next(L, xref) != 0) { /* d xref file locs */
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1))
            result.append({QString::fromUtf8(lua_tostring(L, -2)), locsOf(L, lua_gettop(L), len)});
        lua_pop(L, 1); /* d xref file */
    }
    return result;
}

QList<Engine::Loc> Engine::getUsagesInFile(int ref, const QString &file)
{
    lua_State *L = d_imp->L;
    StackGuard guard(L);
    if (!pushRef(ref)) /* d */
        return {};
    const quint16 len = nameLength(L, -1);
    lua_getfield(L, -1, "#xref"); /* d xref */
    if (!lua_istable(L, -1))
        return {};
    const QByteArray key = file.toUtf8();
    lua_pushlstring(L, key.constData(), size_t(key.size())); /* d xref key */
    lua_rawget(L, -2);                                       /* d xref locs */
    if (!lua_istable(L, -1))
        return {};
    return locsOf(L, lua_gettop(L), len);
}

} // namespace tarn
