// Golden-file tests of the Tarn parser and evaluator: every folder in data/
// is a project tree; data/<case>.expected holds the log of parsing it.

#include <TARN/tnhost.h>
#include <TARN/tnlex.h>
#include <TARN/tnlib.h>
#include <TARN/tnparser.h>
#include <TARN/tnvisitor.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <testlib/goldenfile.h>

#include <cstdio>

namespace {

// Handed to captureLogger as its data pointer, so it has to live for as long as the Lua state may
// log. The two folders must be set before the first message, as each line is rewritten when it
// arrives.
struct Capture
{
    // Complete lines in the order they were logged; golden() adds its own lines, which start with
    // "--".
    QString text;
    QString root;  // replaced by "<root>"
    QString build; // replaced by "<build>"
};

// Turns a message into one golden line, such as "<root>/TARN:3:5:ERR: text". A row of 0 stands for
// a message about the file as a whole and drops the position; without a file just the prefix, if
// there is one, comes before the text.
void captureLogger(int level, void *data, const char *file, uint32_t loc, const char *format,
                   va_list args)
{
    auto capture = static_cast<Capture *>(data);
    static const char *const prefixes[] = { "", "DGB:", "", "WRN:", "ERR:", "PANIC:" };
    // The level is the index into the table, so 3 gives "WRN:". Levels outside 0 to 5 get the
    // empty prefix instead of reading past the array.
    const char *prefix = level >= 0 && level <= 5 ? prefixes[level] : "";
    char buffer[4096];
    QString line;
    if (file) {
        if (TN_LOC_ROW(loc) != 0)
            line = QString::asprintf("%s:%u:%u:%s ", file, TN_LOC_ROW(loc), TN_LOC_COL(loc), prefix);
        else
            line = QString::asprintf("%s:%s ", file, prefix);
    } else if (*prefix) {
        line = QString::asprintf("%s ", prefix);
    }
    // Longer messages are cut at 4095 bytes and still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    line += QString::fromUtf8(buffer);
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    // The form with the extra slash is replaced first, here and for the root below; the other way
    // round a stray "/" would stay in front of the placeholder.
    line.replace(QLatin1Char('/') + capture->build, QLatin1String("<build>"));
    line.replace(capture->build, QLatin1String("<build>"));
    line.replace(QLatin1Char('/') + capture->root, QLatin1String("<root>"));
    line.replace(capture->root, QLatin1String("<root>"));
    // Addresses differ from run to run. Any lower-case hexadecimal number in a message is caught
    // as well, so 0x10 also shows as "<ptr>" in the expected text.
    line.replace(QRegularExpression(QStringLiteral("0x[0-9a-f]+")), QStringLiteral("<ptr>"));
    capture->text += line;
}

// Reads "name=value" lines of the optional parameter file into the table on top.
void pushParams(lua_State *L, const QString &path)
{
    // The table is pushed before the file is opened, so the caller finds exactly one new value on
    // the stack whether or not the file exists; without one the table is empty.
    lua_newtable(L);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Splits at the first "=", so a value may contain more of them: "a=b=c" sets a to "b=c".
        // Values are stored as strings, still in the text form that tn_convertParam takes.
        const int eq = line.indexOf(QLatin1Char('='));
        lua_pushstring(L, line.left(eq).toUtf8().constData());
        lua_pushstring(L, line.mid(eq + 1).toUtf8().constData());
        lua_rawset(L, -3);
    }
}

// The engine leaves its result to be fetched by a second call, so the two calls belong together;
// the QString returned is a copy. A path that cannot be normalized gives an empty string.
QString normalized(const QString &path)
{
    if (tn_normalizePath(QDir::toNativeSeparators(path).toUtf8().constData()) != 0)
        return QString();
    return QString::fromUtf8(tn_normalizedPath());
}

// The numbered references and, per packed position of the root file, the
// names referenced there.
QString describeRefs(lua_State *L, const QString &root)
{
    // Reads the globals "#refs" and "#xref", which golden() creates for the "allmodes" cases
    // before the parse. The stack is left as it was found.
    QString text;
    lua_getglobal(L, "#refs");
    const int n = int(lua_objlen(L, -1));
    text += QStringLiteral("-- refs: %1\n").arg(n);
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        lua_getfield(L, -1, "#name");
        lua_getfield(L, -2, "#ref");
        // The stack now holds the list, the entry, its name and its number, so -1 is the number
        // and -2 the name. An entry without a name is shown as "<root>".
        text += QStringLiteral("-- ref %1: %2\n").arg(lua_tointeger(L, -1))
                    .arg(lua_isstring(L, -2) ? QString::fromUtf8(lua_tostring(L, -2)) : QStringLiteral("<root>"));
        lua_pop(L, 3);
    }
    lua_pop(L, 1);
    lua_getglobal(L, "#xref");
    // The cross references are looked up by the file's path in the system's form, not in the
    // normalized form that root has.
    lua_getfield(L, -1, tn_denormalizePath((root + QStringLiteral("/TARN")).toUtf8().constData()));
    // lua_next visits keys in no particular order; the map sorts the positions, so the golden text
    // is the same on each run.
    QMap<unsigned, QStringList> positions;
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            const unsigned pos = unsigned(lua_tointeger(L, -2));
            if (lua_istable(L, -1)) {
                lua_pushnil(L);
                while (lua_next(L, -2)) {
                    // The referenced declaration is the key of the inner table, not its value,
                    // hence index -2. Dropping the name and the value afterwards leaves the key on
                    // top, where the next lua_next expects it.
                    lua_getfield(L, -2, "#name");
                    positions[pos] << QString::fromUtf8(lua_tostring(L, -1));
                    lua_pop(L, 2);
                }
            } else {
                // An entry that is not a table of declarations is listed with the word "file" in
                // place of names.
                positions[pos] << QStringLiteral("file");
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        text += QStringLiteral("-- xref %1:%2 %3\n").arg(tn_row(it.key())).arg(tn_col(it.key()))
                    .arg(it.value().join(QLatin1Char(',')));
    return text;
}

// A state as the build tools open it: standard libraries and "TARN".
lua_State *newEngineState()
{
    // The caller owns the state and has to close it. The library is opened by an unprotected
    // lua_call, so an error there ends the test program instead of failing one test.
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    lua_pushcfunction(L, tn_openLib);
    lua_pushliteral(L, "TARN");
    lua_call(L, 1, 0);
    return L;
}

} // namespace

// golden() covers the parser as a whole through project folders; the other slots call single
// engine functions, or look at the tables a parse leaves behind, where a log would not show the
// result. Each works on Lua states of its own.
class tst_TarnParser : public QObject
{
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void addPath_data();
    void addPath();
    void convertParam_data();
    void convertParam();
    void builtins();
    void sameTypeOfDeepLists();
    void procedureEffects();
    void resource();
};

void tst_TarnParser::golden_data()
{
    QTest::addColumn<QString>("name");
    // Listing folders alone skips the .expected, .params and .builddir files that lie beside them.
    // A new case therefore needs a folder and its .expected file, but no change here.
    const QStringList cases = QDir(QStringLiteral(DATA_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : cases)
        QTest::newRow(name.toUtf8().constData()) << name;
}

// The parse of a project's root module, all but its parameters: pushes the
// function, the module's folder and the root module's table.
static void pushRootModuleParse(lua_State *L, const QString &folder)
{
    // The caller pushes the parameters, or nil, as the third argument and then calls with three
    // arguments.
    lua_pushcfunction(L, tn_parseModule);
    lua_pushstring(L, folder.toUtf8().constData());
    lua_newtable(L);
    lua_pushinteger(L, TN_ModuleDef);
    lua_setfield(L, -2, "#kind");
    lua_pushliteral(L, ".");
    lua_setfield(L, -2, "#rdir");
    lua_pushliteral(L, ".");
    lua_setfield(L, -2, "#fsrdir");
}

void tst_TarnParser::golden()
{
    QFETCH(QString, name);
    QTemporaryDir build;
    QVERIFY(build.isValid());
    const QString caseDir = QStringLiteral(DATA_DIR "/") + name;
    // The engine gets the normalized path, while the capture below keeps the plain one;
    // captureLogger puts the slash in front itself to find both.
    const QString root = normalized(caseDir);
    Capture capture;
    capture.root = QDir::cleanPath(caseDir);
    capture.build = QDir::cleanPath(build.path());
    // A file "<case>.builddir" names the root build folder below the temporary one.
    QString buildDir = build.path();
    QFile buildDirName(caseDir + QStringLiteral(".builddir"));
    // The name is trimmed, so the file may end in a newline. Without the file the temporary folder
    // itself is the build folder.
    if (buildDirName.open(QIODevice::ReadOnly | QIODevice::Text))
        buildDir += QLatin1Char('/') + QString::fromUtf8(buildDirName.readAll()).trimmed();
    // The parse runs in an empty working folder; what it leaves there is reported.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString oldCurrent = QDir::currentPath();
    // Restores the folder even when a check returns early. As it is declared after "work", it runs
    // before that folder is deleted, so the process is no longer inside it by then.
    const auto restoreCurrent = qScopeGuard([&oldCurrent] { QDir::setCurrent(oldCurrent); });
    QVERIFY(QDir::setCurrent(work.path()));

    lua_State *L = newEngineState();
    tn_setLogger(L, captureLogger, &capture);
    // A file "allmodes" switches on every mode the IDE uses.
    const bool allModes = QFile::exists(caseDir + QStringLiteral("/allmodes"));
    if (allModes) {
        // These are globals of the state and have to be set before the parse that goes by them.
        for (const char *mode : { "#haveXref", "#haveNumRefs", "#haveLocInfo", "#haveFullAst" }) {
            lua_pushboolean(L, 1);
            lua_setglobal(L, mode);
        }
        lua_newtable(L);
        lua_setglobal(L, "#xref");
        lua_newtable(L);
        lua_setglobal(L, "#refs");
    }

    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    // Lua's require keeps what it has loaded, so the later calls give this same table and the
    // folders set in its "#inst" are there for the parse.
    lua_call(L, 1, 1); /* b */
    lua_getfield(L, -1, "#inst");
    lua_pushstring(L, normalized(buildDir).toUtf8().constData());
    lua_setfield(L, -2, "root_build_dir");
    lua_pushstring(L, root.toUtf8().constData());
    lua_setfield(L, -2, "root_source_dir");
    lua_pop(L, 2);

    // Built-in parameters are converted before the parse, as the project compiler does.
    pushParams(L, caseDir + QStringLiteral(".params"));
    // The stack was empty before, so the parameters are at index 1, which the loop over the
    // left-over entries relies on.
    const int params = lua_gettop(L);
    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    lua_call(L, 1, 1); /* params b */
    const int builtins = lua_gettop(L);
    lua_getfield(L, builtins, "#inst");
    for (const char *name : { "target_os", "target_cpu", "target_toolchain_prefix" }) {
        lua_pushstring(L, name);
        lua_getfield(L, builtins, name);
        lua_getfield(L, -1, "#type");
        // Name, declaration and type are the top three values, so the name is at top - 2. The call
        // adds the converted value above them: anything but nil goes into "#inst", which lies
        // right above the builtins, and nil leaves the built-in value alone. Both ways the three
        // pops after it restore the stack for the next name.
        QCOMPARE(tn_convertParam(L, builtins, params, lua_gettop(L) - 2, 1, lua_gettop(L)), 0);
        if (!lua_isnil(L, -1))
            lua_setfield(L, builtins + 1, name);
        else
            lua_pop(L, 1);
        lua_pop(L, 3);
    }
    // Drops the builtins and "#inst", so that the parameters are on top as well as at index 1.
    lua_settop(L, params);

    pushRootModuleParse(L, root);
    lua_pushvalue(L, params); /* params f dir m params */
    // Protected, since many cases are meant to fail: a failure adds a line to the golden text, and
    // the checks after it still run.
    const int rc = lua_pcall(L, 3, 1, 0);
    capture.text += rc == 0 ? QStringLiteral("-- ok\n") : QStringLiteral("-- failed\n");
    lua_pushnil(L);
    // What is still in the table after the parse gets a line in the golden text. The keys are
    // strings from pushParams, so lua_tostring does not convert them in place, which would upset
    // lua_next.
    while (lua_next(L, 1)) {
        capture.text += QStringLiteral("-- left over: %1\n").arg(QString::fromUtf8(lua_tostring(L, -2)));
        lua_pop(L, 1);
    }
    // Without these modes "#refs" and "#xref" were not created here, and describeRefs expects
    // them.
    if (allModes)
        capture.text += describeRefs(L, root);
    lua_close(L);
    // A stray file, such as one a compile test forgot, becomes a line in the golden text and fails
    // the case.
    for (const QString &left : QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        capture.text += QStringLiteral("-- left in the working folder: %1\n").arg(left);

    TESTLIB_COMPARE_GOLDEN(capture.text.toUtf8(), caseDir + QStringLiteral(".expected"));
}

void tst_TarnParser::addPath_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("rel");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("result");
    // The codes seen here are 0 for a result, 1 for a second path that is absolute, and 2 for one
    // that climbs above the start of the first.
    QTest::newRow("up-one") << "//a/b" << "../x" << 0 << "//a/x";
    QTest::newRow("up-to-root") << "//a" << "../x" << 0 << "//x";
    QTest::newRow("too-far") << "//a" << "../../x" << 2 << "";
    // From "." a path may still climb and stays relative, whereas "./a" with two steps up is
    // refused further down.
    QTest::newRow("dot-dir") << "." << "../x" << 0 << "../x";
    // The drive counts as an ordinary path element, so one step up removes it.
    QTest::newRow("drive") << "//c:" << "../x" << 0 << "//x";
    QTest::newRow("append") << "//a" << "./x" << 0 << "//a/x";
    QTest::newRow("dot-rel") << "//a" << "." << 0 << "//a";
    QTest::newRow("absolute-rel") << "//a" << "//b" << 1 << "";
    QTest::newRow("no-slash") << "./a" << "../../x" << 2 << "";
    // parameter values keep a relative path without "./"
    QTest::newRow("bare-name") << "//a" << "abc" << 0 << "//a/abc";
    QTest::newRow("empty-rel") << "//a" << "" << 0 << "//a";
    QTest::newRow("root-dir") << "//" << "./x" << 0 << "//x";
    QTest::newRow("parent-is-root") << "//a" << ".." << 0 << "//";
}

void tst_TarnParser::addPath()
{
    QFETCH(QString, dir);
    QFETCH(QString, rel);
    QFETCH(int, rc);
    QFETCH(QString, result);
    // A bare state is enough, as the function works on two strings of the stack and needs neither
    // the library nor the builtins.
    lua_State *L = luaL_newstate();
    lua_pushstring(L, dir.toUtf8().constData());
    lua_pushstring(L, rel.toUtf8().constData());
    QCOMPARE(tn_addPath(L, 1, 2), rc);
    if (rc == 0) {
        // On success the result is pushed above the two arguments; on failure nothing is, so
        // callers must not pop a result then.
        QCOMPARE(lua_gettop(L), 3);
        QCOMPARE(QString::fromUtf8(lua_tostring(L, 3)), result);
    } else {
        QCOMPARE(lua_gettop(L), 2);
    }
    lua_close(L);
}

void tst_TarnParser::convertParam_data()
{
    // Bytes rather than QString, because one row holds a lone byte that is not valid UTF-8 and has
    // to come back unchanged in the message.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("result"); // the value, or the message

    const QByteArray notTarn = "the value of parameter p does not comply with TARN syntax: ";
    QTest::newRow("int") << QByteArray("42") << QByteArray("int") << 0 << QByteArray("42");
    // Twenty digits exceed even 64 bits; the value must be refused, not clamped to the largest
    // integer.
    QTest::newRow("int-out-of-range") << QByteArray("99999999999999999999") << QByteArray("int")
                                      << -1 << notTarn + "99999999999999999999";
    // the whole text is converted, beyond the integer token
    QTest::newRow("int-hex-float") << QByteArray("0x1p99") << QByteArray("int") << -1
                                   << notTarn + "0x1p99";
    // 0xf0 announces a UTF-8 sequence of four bytes, but the text ends after it. The conversion
    // must not step over the terminating zero looking for the other three.
    QTest::newRow("lead-byte-at-end") << QByteArray("\xf0") << QByteArray("OsType") << -1
                                      << QByteArray("the value of parameter p is invalid: \xf0");
    // A missing closing quote is accepted: the value runs to the end of the text, and just the
    // opening quote is removed.
    QTest::newRow("unterminated-path") << QByteArray("'x") << QByteArray("path") << 0
                                       << QByteArray("x");
    QTest::newRow("unterminated-string") << QByteArray("\"ab") << QByteArray("string") << 0
                                         << QByteArray("ab");
}

void tst_TarnParser::convertParam()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, type);
    QFETCH(int, rc);
    QFETCH(QByteArray, result);
    lua_State *L = newEngineState();
    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    lua_call(L, 1, 1); /* b */
    lua_newtable(L);   /* b params */
    lua_pushlstring(L, value.constData(), size_t(value.size()));
    lua_setfield(L, 2, "p");
    lua_pushliteral(L, "p");            /* b params name */
    lua_getfield(L, 1, type.constData()); /* b params name type */
    const int actual = tn_convertParam(L, 1, 2, 3, 1, 4);
    // Copied before lua_close frees the string. The comparisons come after it, so a failing row
    // does not leave the state open. An integer result is turned into text here, so 42 compares as
    // "42".
    const QByteArray text = lua_tostring(L, -1);
    lua_close(L);
    QCOMPARE(actual, rc);
    QCOMPARE(text, result);
}

// The model of the built-in module as the rest of the engine reads it.
void tst_TarnParser::builtins()
{
    // The mode is read while the builtins load, so each one needs a new state and has to be set
    // before require. "debug" is a valid mode, "fast" must make the load fail.
    for (const char *mode : { "debug", "fast" }) {
        lua_State *L = newEngineState();
        lua_pushstring(L, mode);
        lua_setglobal(L, "#build_mode");
        lua_getglobal(L, "require");
        lua_pushliteral(L, "builtins");
        const int rc = lua_pcall(L, 1, 1, 0);
        if (qstrcmp(mode, "fast") == 0) {
            QVERIFY(rc != 0);
            // Only the end is compared, since Lua may put the chunk's name and line in front of
            // the message.
            QVERIFY(QString::fromUtf8(lua_tostring(L, -1)).endsWith(QLatin1String("invalid symbol in #build_mode")));
            lua_close(L);
            continue;
        }
        QCOMPARE(rc, 0);
        const int b = lua_gettop(L);
        lua_getfield(L, b, "#inst");
        lua_getfield(L, -1, "build_mode");
        QCOMPARE(QString::fromUtf8(lua_tostring(L, -1)), QStringLiteral("debug"));
        lua_getfield(L, -2, "#ctdefaults");
        lua_getfield(L, -1, "msvc");
        lua_getfield(L, -1, "cflags");
        QCOMPARE(int(lua_objlen(L, -1)), 4);
        lua_getfield(L, -2, "ldflags");
        lua_rawgeti(L, -1, 1);
        QCOMPARE(QString::fromUtf8(lua_tostring(L, -1)), QStringLiteral("/DEBUG"));
        lua_settop(L, b);

        QStringList fields;
        lua_getfield(L, b, "Executable");
        // The array part of a class lists its fields in order, inherited ones included, so the
        // comparison below fixes their order as well as their names.
        for (int i = 1; i <= int(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            lua_getfield(L, -1, "#name");
            fields << QString::fromUtf8(lua_tostring(L, -1));
            lua_pop(L, 2);
        }
        QCOMPARE(fields.join(QLatin1Char(' ')),
                 QStringLiteral("deps to_host cflags cflags_c cflags_cc cflags_objc cflags_objcc sources "
                                "include_dirs defines ldflags lib_dirs lib_names frameworks lib_files "
                                "configs name"));
        lua_getfield(L, -1, "deps");
        lua_getfield(L, b, "Product");
        lua_getfield(L, -1, "deps");
        // The same table, not an equal one: a class refers to the inherited declaration instead of
        // copying it.
        QVERIFY(lua_rawequal(L, -1, -3));
        lua_settop(L, b);

        lua_getfield(L, b, "string");
        lua_newtable(L);
        lua_pushinteger(L, TN_ListType);
        lua_setfield(L, -2, "#kind");
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, "#type");
        lua_newtable(L);
        lua_pushinteger(L, TN_ListType);
        lua_setfield(L, -2, "#kind");
        lua_pushvalue(L, -3);
        lua_setfield(L, -2, "#type");
        // Two separate list tables with the same element type are the same type, so types are
        // compared by structure. The two enumerations below differ although they are of the same
        // kind.
        QVERIFY(tn_sameType(L, -1, -2));
        QVERIFY(tn_sameType(L, -3, -3));
        lua_getfield(L, b, "OsType");
        lua_getfield(L, b, "CpuType");
        QVERIFY(!tn_sameType(L, -1, -2));
        // "#n" and "#kind" are spelled like the engine's internal keys, so a plain lookup in the
        // type's table could take them for items; "vms" is simply unknown. The item is on top,
        // which puts OsType at -3.
        for (const char *item : { "linux", "#n", "#kind", "vms" }) {
            lua_pushstring(L, item);
            QCOMPARE(bool(tn_isEnumItem(L, -3, -1)), qstrcmp(item, "linux") == 0);
            lua_pop(L, 1);
        }
        lua_getfield(L, b, "Product");
        lua_getfield(L, b, "Executable");
        // The base class comes first and the class to be tested second: an Executable is a
        // Product, not the reverse, and each class counts as its own base.
        QVERIFY(tn_isa(L, -2, -1));
        QVERIFY(!tn_isa(L, -1, -2));
        QVERIFY(tn_isa(L, -1, -1));
        QVERIFY(!tn_isa(L, -4, -4)); // enumerations are not classes
        lua_close(L);
    }
}

// List literals nest list types as deep as the text does; comparing two
// such types stays within the room the Lua stack has.
void tst_TarnParser::sameTypeOfDeepLists()
{
    lua_State *L = newEngineState();
    const auto closeState = qScopeGuard([L] { lua_close(L); });
    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    lua_call(L, 1, 1); /* b */
    // Builds three types at indices 2 to 4, each wrapped in 20000 lists. The two with "int" share
    // no list table, so identity cannot settle the comparison early, and the one with "string"
    // differs only at the innermost level.
    for (const char *element : { "int", "int", "string" }) {
        lua_getfield(L, 1, element);
        for (int depth = 0; depth < 20000; ++depth) {
            lua_newtable(L);
            lua_pushinteger(L, TN_ListType);
            lua_setfield(L, -2, "#kind");
            // Moves the new list below the type built so far, which then becomes its "#type"; the
            // list stays on top as the element of the next round.
            lua_insert(L, -2);
            lua_setfield(L, -2, "#type");
        }
    }
    lua_gc(L, LUA_GCCOLLECT, 0); // a small stack, as after a collection
    QVERIFY(tn_sameType(L, 2, 3));
    QVERIFY(!tn_sameType(L, 2, 4));
    // The module and the three types: the comparisons must give back whatever stack they used.
    QCOMPARE(lua_gettop(L), 4);
}

namespace {

// One message with its parts kept apart, for tests that check the level and file themselves; file
// is empty when the logger was given none.
struct LogLine
{
    int level;
    QString file;
    QString text;
};

// Unlike captureLogger it leaves paths as they come, because the form of the file name is part of
// what is tested. The data pointer must be a list of LogLine.
void recordingLogger(int level, void *data, const char *file, uint32_t, const char *format,
                     va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    static_cast<QList<LogLine> *>(data)->append(
        {level, file ? QString::fromUtf8(file) : QString(), QString::fromUtf8(buffer)});
}

} // namespace

// What the procedures with effects do, seen from the engine's side: the
// levels and files of "message" and "warning", the compiler defaults that
// "set_defaults" replaces, and a compile test in a branch not taken.
void tst_TarnParser::procedureEffects()
{
    QTemporaryDir project;
    QTemporaryDir build;
    QVERIFY(project.isValid() && build.isValid());
    QFile file(project.filePath(QStringLiteral("TARN")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("message(\"said\")\n"
               "warning(\"careful\")\n"
               "var cfg : Config { .cflags += \"-O3\" }\n"
               "set_defaults($clang, cfg)\n"
               "if false { var t = trycompile(\"int main(void) { return 0; }\") }\n");
    // Closing writes out the buffered text; the parser opens the file by its path and would
    // otherwise find it empty.
    file.close();

    lua_State *L = newEngineState();
    const auto closeState = qScopeGuard([L] { lua_close(L); });
    QList<LogLine> log;
    tn_setLogger(L, recordingLogger, &log);
    lua_getglobal(L, "require");
    lua_pushliteral(L, "builtins");
    lua_call(L, 1, 1); /* b */
    const int builtins = lua_gettop(L);
    lua_getfield(L, builtins, "#inst");
    // Points compile tests at a folder of the test's own, which the last check can then expect to
    // be empty.
    lua_pushstring(L, normalized(build.path()).toUtf8().constData());
    lua_setfield(L, -2, "root_build_dir");
    lua_pop(L, 1);

    pushRootModuleParse(L, normalized(project.path()));
    lua_pushnil(L);
    QCOMPARE(lua_pcall(L, 3, 1, 0), 0);
    const int root = lua_gettop(L);

    QStringList said;
    for (const LogLine &line : qAsConst(log)) {
        // Other levels are left out, so the parser's own progress messages do not matter here.
        if (line.level == TN_Message || line.level == TN_Warning)
            said << QStringLiteral("%1 %2 %3").arg(line.level).arg(line.file, line.text);
    }
    // "message" names the module's label; "warning" the file in the system's
    // form when a logger of the IDE's is installed
    const QString label = QDir(project.path()).dirName();
    QCOMPARE(said, QStringList({QStringLiteral("%1 %2 said").arg(int(TN_Message)).arg(label),
                                QStringLiteral("%1 %2 careful").arg(int(TN_Warning))
                                    .arg(QDir(project.path()).filePath(QStringLiteral("TARN")))}));

    lua_getfield(L, builtins, "#inst");
    lua_getfield(L, -1, "#ctdefaults");
    lua_getfield(L, -1, "clang");
    lua_getfield(L, root, "#inst");
    lua_getfield(L, -1, "cfg");
    // The stack ends in clang, the root's "#inst" and cfg, so this compares cfg with clang. They
    // are one table: set_defaults stores the instance itself, not a copy.
    QVERIFY(lua_rawequal(L, -1, -3));
    lua_getfield(L, -4, "gcc"); // shared with clang until replaced
    // gcc has to keep its old table: replacing clang must change that one entry, not the content
    // of a table both refer to.
    QVERIFY(lua_istable(L, -1) && !lua_rawequal(L, -1, -2));

    // The compile test stands in a branch that is not taken, so it must not have written any file.
    QVERIFY(QDir(build.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The Qt resource and the engine's embedded copy are the same text.
void tst_TarnParser::resource()
{
    // Registers the resource by hand, which is needed when it is linked in from a static library,
    // where the linker may drop its automatic registration.
    Q_INIT_RESOURCE(tarn);
    QFile file(QStringLiteral(":/tarn/builtins.lua"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared by the stated length, so a wrong tn_builtinsSourceLength fails here just as a
    // differing text does.
    QCOMPARE(file.readAll(), QByteArray(tn_builtinsSource, int(tn_builtinsSourceLength)));
}

// No test needs a window, so a QCoreApplication will do and the tests run without a display.
QTEST_GUILESS_MAIN(tst_TarnParser)

#include "tst_tarnparser.moc"
