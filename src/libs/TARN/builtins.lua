-- The built-in definitions of the Tarn language: base types, enumerations,
-- classes, procedures and global variables. Loaded as the module "builtins".

local T = require "TARN"
_G.T = T

local private, public, protected = 0, 1, 2

local BaseType, ListType, ModuleDef, ClassDecl, EnumDecl, VarDecl, FieldDecl, ProcDef = 1, 2, 3, 4, 5, 6, 7, 9
local Var, Let, Param = 0, 1, 2

local B = { ["#kind"] = ModuleDef }
local inst = setmetatable({}, B)
B["#inst"] = inst

local function add(decl, name)
    decl["#name"] = name
    decl["#owner"] = B
    decl["#visi"] = public
    B[name] = decl
    B[#B + 1] = decl
    return decl
end

local function basetype(name, code)
    return add({ ["#kind"] = BaseType, ["#type"] = code }, name)
end

local bool = basetype("bool", 1)
local int = basetype("int", 2)
local real = basetype("real", 3)
local string_ = basetype("string", 4)
local path = basetype("path", 5)
basetype("symbol", 6)

local function enum(name, items)
    local e = { ["#kind"] = EnumDecl, ["#default"] = items[1], ["#n"] = #items }
    for i, item in ipairs(items) do
        e[item] = i
    end
    return add(e, name)
end

local LibraryType = enum("LibraryType", { "static", "shared", "framework" })
local MessageType = enum("MessageType", { "error", "warning", "info" })
local OsType = enum("OsType", { "darwin", "macos", "win32", "winrt", "cygwin", "solaris",
    "linux", "freebsd", "netbsd", "openbsd", "unix" })
local CpuType = enum("CpuType", { "arm", "x86", "ia64", "mips", "ppc", "s390", "sparc" })
local CompilerType = enum("CompilerType", { "msvc", "gcc", "clang" })
local WordSize = enum("WordSize", { "16", "32", "64", "128" })
local FileType = enum("FileType", { "object_file", "source_file", "static_lib", "shared_lib",
    "executable" })
local BuildMode = enum("BuildMode", { "optimized", "nonoptimized", "debug" })

local function list(t)
    return { ["#kind"] = ListType, ["#type"] = t }
end

-- fields: array of { name, type } pairs
local function class(name, super, fields)
    local c = { ["#kind"] = ClassDecl }
    add(c, name)
    if super then
        c["#super"] = super
        for i, f in ipairs(super) do
            c[i] = f
            c[f["#name"]] = f
        end
    end
    for _, nf in ipairs(fields) do
        local ftype = nf[2]
        if ftype == "self" then ftype = list(c) end
        local f = { ["#kind"] = FieldDecl, ["#name"] = nf[1], ["#owner"] = c,
            ["#type"] = ftype, ["#visi"] = public }
        c[#c + 1] = f
        c[nf[1]] = f
    end
    return c
end

local Product = class("Product", nil, { { "deps", "self" }, { "to_host", bool } })

local function configFields(configClass)
    return {
        { "include_dirs", list(path) }, { "defines", list(string_) },
        { "ldflags", list(string_) }, { "lib_dirs", list(path) },
        { "lib_names", list(string_) }, { "frameworks", list(string_) },
        { "lib_files", list(path) }, { "configs", configClass },
    }
end

local function cflags()
    return { { "cflags", list(string_) }, { "cflags_c", list(string_) },
        { "cflags_cc", list(string_) }, { "cflags_objc", list(string_) },
        { "cflags_objcc", list(string_) } }
end

local function concat(...)
    local r = {}
    for _, t in ipairs({ ... }) do
        for _, v in ipairs(t) do r[#r + 1] = v end
    end
    return r
end

local Config = class("Config", nil, concat(cflags(), configFields("self")))
local ConfigurableProduct = class("ConfigurableProduct", Product, {})
local CompiledProduct = class("CompiledProduct", ConfigurableProduct,
    concat(cflags(), { { "sources", list(path) } }, configFields(list(Config))))
class("Executable", CompiledProduct, { { "name", string_ } })
class("Library", CompiledProduct, { { "lib_type", LibraryType }, { "def_file", path },
    { "name", string_ } })
class("SourceSet", CompiledProduct, {})
class("Group", Product, {})
local Action = class("Action", Product, {})
local Script = class("Script", Action, { { "args", list(string_) }, { "script", path },
    { "outputs", list(path) } })
class("LuaScript", Script, {})
class("LuaScriptForeach", Script, { { "sources", list(path) } })
class("Copy", Action, { { "sources", list(path) }, { "outputs", list(path) },
    { "use_deps", list(FileType) } })
class("Message", Action, { { "msg_type", MessageType }, { "text", string_ } })
class("Moc", Action, { { "sources", list(path) }, { "defines", list(string_) },
    { "tool_dir", path } })
class("Rcc", Action, { { "sources", list(path) }, { "tool_dir", path } })
class("Uic", Action, { { "sources", list(path) }, { "tool_dir", path } })

local procs = { samelist = 1, sameset = 2, toint = 3, toreal = 4, tostring = 5, topath = 6,
    error = 8, warning = 9, message = 10, dump = 11, abspath = 12, relpath = 13,
    readstring = 14, trycompile = 15, build_dir = 16, modname = 17, set_defaults = 18,
    cross_compiling = 19 }
local procNames = {}
for name in pairs(procs) do procNames[#procNames + 1] = name end
table.sort(procNames, function(a, b) return procs[a] < procs[b] end)
for _, name in ipairs(procNames) do
    add({ ["#kind"] = ProcDef, ["#id"] = procs[name] }, name)
end

local function var(name, t, rw, value)
    add({ ["#kind"] = VarDecl, ["#type"] = t, ["#rw"] = rw }, name)
    inst[name] = value
end

local cpu, cpuVer = T.cpu()
local wordsize = tostring(T.wordsize() * 8)
local os = T.os()
local toolchain, toolchainVer = T.compiler()

local buildMode = _G["#build_mode"]
if buildMode == nil then
    buildMode = "optimized"
elseif buildMode ~= "optimized" and buildMode ~= "nonoptimized" and buildMode ~= "debug" then
    error("invalid symbol in #build_mode")
end

var("tarn_version", string_, Let, T.version())
var("host_cpu", CpuType, Let, cpu)
var("host_cpu_ver", int, Let, cpuVer)
var("host_wordsize", WordSize, Let, wordsize)
var("host_os", OsType, Let, os)
var("host_toolchain", CompilerType, Let, toolchain)
var("host_toolchain_ver", int, Let, toolchainVer)
var("root_build_dir", path, Let, nil)
var("root_source_dir", path, Let, nil)
var("target_cpu", CpuType, Param, cpu)
var("target_cpu_ver", int, Param, cpuVer)
var("target_wordsize", WordSize, Param, wordsize)
var("target_os", OsType, Param, os)
var("target_toolchain", CompilerType, Param, toolchain)
var("target_toolchain_ver", int, Param, toolchainVer)
var("target_toolchain_path", path, Param, ".")
var("target_toolchain_prefix", string_, Param, "")
var("moc_path", path, Var, ".")
var("rcc_path", path, Var, ".")
var("uic_path", path, Var, ".")
var("build_mode", BuildMode, Var, buildMode)

inst["#toolchain_path"] = "."
inst["#toolchain_prefix"] = ""

local gccDefaults, msvcDefaults
if buildMode == "optimized" then
    gccDefaults = { cflags = { "-O2" } }
    msvcDefaults = { cflags = { "/O2", "/MD" } }
elseif buildMode == "debug" then
    gccDefaults = { cflags = { "-g" } }
    msvcDefaults = { cflags = { "/Zi", "-MDd", "-Fddebug", "/FS" }, ldflags = { "/DEBUG" } }
end
local ctdefaults = {}
if gccDefaults then
    ctdefaults.gcc = gccDefaults
    ctdefaults.clang = gccDefaults
    ctdefaults.msvc = msvcDefaults
end
inst["#ctdefaults"] = ctdefaults

return B
