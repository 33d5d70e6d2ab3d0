/*
 * Checks the tn_ functions for paths, placeholders, compile options, file reading and running
 * programs against tables of inputs and expected results. A _data slot fills rows, Qt Test runs
 * the matching slot once per row, and the slot passes the row's C strings to a tn_ function and
 * compares the code that comes back. Several path functions return only a code and leave their
 * text to be fetched with tn_normalizedPath(), so the tests read it right after a code of 0 and
 * copy it into a QByteArray before another path call. Helpers supply strings that end at an
 * unreadable page, a folder with different kinds of files, and a null-terminated argument list.
 */
#include <TARN/tnhost.h>

#include <auto/TARN/tarnbackendtest.h>
#include <testlib/hostilefiles.h>

#include <lauxlib.h>
#include <lualib.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// A copy of a string whose terminator is the last readable byte before an
// inaccessible page, so that reading past the end faults.
class GuardedString
{
public:
    // Construction can fail without an exception, leaving text() null, so a test has to check
    // text() before using it.
    explicit GuardedString(const QByteArray &text)
    {
        // mprotect works on whole pages, so the layout is computed from the page size the system
        // reports.
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // The terminator counts as part of the text; it has to be readable, and the byte after it
        // must not be.
        const size_t length = size_t(text.size()) + 1;
        // Rounds the text up to whole pages and adds one for the barrier. With 4096-byte pages,
        // "abc" has length 4, giving (1 + 1) * 4096 = 8192 bytes.
        m_size = ((length + page - 1) / page + 1) * page;
        void *p = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        // Set before mprotect is tried, so that the destructor unmaps the pages even when
        // protecting the last one fails.
        m_base = static_cast<char *>(p);
        if (mprotect(m_base + m_size - page, page, PROT_NONE) != 0)
            return;
        // Pushes the text against the barrier rather than placing it at the start of the mapping.
        // In the 8192-byte example the text starts at offset 4092 and its terminator is at 4095,
        // just before the barrier at 4096.
        m_text = m_base + m_size - page - length;
        memcpy(m_text, text.constData(), length);
    }
    ~GuardedString()
    {
        // munmap must get the same base and size that mmap returned; after a failed mmap there is
        // nothing to release.
        if (m_base)
            munmap(m_base, m_size);
    }
    // A copy would hold the same m_base, and the second destructor would unmap pages already given
    // back.
    Q_DISABLE_COPY(GuardedString)

    const char *text() const { return m_text; }

private:
    // Owns the mapping; null means that none was made.
    char *m_base = nullptr;
    // Points into the mapping at m_base and owns nothing. It is set last, so a non-null value
    // means that the barrier is in place.
    char *m_text = nullptr;
    size_t m_size = 0;
};

// A folder with a FIFO, a regular file and a folder in it, for the option
// values that name files; made once, for the data functions.
const QTemporaryDir &fileKinds()
{
    // Static, because the rows store only path strings: a QTemporaryDir local to a data function
    // would delete its folder before the test slot used those paths.
    static QTemporaryDir dir;
    // Evaluated once, after dir above, whose path it needs. Opening file.h for writing creates it
    // empty, and the temporary QFile closes it again at the end of the expression.
    static const bool made = ::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0
                             && QDir(dir.path()).mkdir("folder")
                             && QFile(dir.filePath("file.h")).open(QIODevice::WriteOnly);
    Q_UNUSED(made)
    return dir;
}

// Returns what tn_runProgram gives: the program's exit status, or one of the TN_Program constants
// when it did not start or was killed.
int runProgram(const QByteArrayList &args)
{
    // Holds pointers into the byte arrays of args and copies nothing, so args has to outlive the
    // call, which it does as the caller's argument.
    std::vector<const char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(arg.constData());
    // The list carries no count; the null pointer marks its end, as in the exec family.
    argv.push_back(nullptr);
    return tn_runProgram(argv.data());
}

} // namespace

// The private slots are the tests; Qt Test finds them by name through the meta-object and pairs
// each with its _data slot where there is one. As the class is declared in a .cpp file, the moc
// output has to be included at the end.
class tst_TnHost : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void normalizeLength();
    void denormalize_data();
    void denormalize();
    void relativePath_data();
    void relativePath();
    void pathPart_data();
    void pathPart();
    void findPlaceholder_data();
    void findPlaceholder();
    void expandPathPlaceholders_data();
    void expandPathPlaceholders();
    void expandArgPlaceholders_data();
    void expandArgPlaceholders();
    void sourceType_data();
    void sourceType();
    void directories();
    void currentAndAppPath();
    void compileOptions_data();
    void compileOptions();
    void readFile_data();
    void readFile();
    void readHostileFile_data();
    void readHostileFile();
    void programResults_data();
    void programResults();
    void programsReadEndOfFile();
};

void tst_TnHost::normalize_data()
{
    // Code 0 comes with an output. Code 1 stands for forms that are recognised but not taken, such
    // as "c:a", "\\server" and "~/x", and code 2 for text that is malformed as a path. Code 3, for
    // length, is tested in normalizeLength().
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("output");

    // Absolute results begin with "//", whether a drive or a root folder follows, and relative
    // ones with "./" or "..". Later functions tell the two apart by this prefix.
    QTest::newRow("drive") << QByteArray("c:\\a\\b") << 0 << QByteArray("//c:/a/b");
    QTest::newRow("drive-alone") << QByteArray("C:") << 0 << QByteArray("//C:");
    QTest::newRow("drive-relative") << QByteArray("c:a") << 1 << QByteArray();
    QTest::newRow("network") << QByteArray("\\\\server\\x") << 1 << QByteArray();
    QTest::newRow("home") << QByteArray("~/x") << 1 << QByteArray();
    QTest::newRow("root-path") << QByteArray("/usr/lib") << 0 << QByteArray("//usr/lib");
    QTest::newRow("root") << QByteArray("/") << 0 << QByteArray("//");
    // Blanks before the path are skipped, so the slash after them still makes it absolute.
    QTest::newRow("leading-blanks") << QByteArray("  /usr") << 0 << QByteArray("//usr");
    QTest::newRow("relative") << QByteArray("a/b") << 0 << QByteArray("./a/b");
    QTest::newRow("dot-relative") << QByteArray("./a") << 0 << QByteArray("./a");
    QTest::newRow("up") << QByteArray("..") << 0 << QByteArray("..");
    QTest::newRow("up-up-a") << QByteArray("../../a") << 0 << QByteArray("../../a");
    QTest::newRow("dot") << QByteArray(".") << 0 << QByteArray(".");
    QTest::newRow("backslash") << QByteArray("a\\b") << 0 << QByteArray("./a/b");
    QTest::newRow("utf8") << QByteArray("d\xc3\xa9j\xc3\xa0/x") << 0
                          << QByteArray("./d\xc3\xa9j\xc3\xa0/x");
    // A name may start with a dot after a separator, while the same name at the very start of the
    // text is refused in the hidden-start row.
    QTest::newRow("hidden-inside") << QByteArray("a/.hidden") << 0 << QByteArray("./a/.hidden");
    // Redundant parts are refused and not folded: "a//b" does not become "./a/b", and "a/../b"
    // does not become "./b".
    QTest::newRow("double-separator") << QByteArray("a//b") << 2 << QByteArray();
    QTest::newRow("dot-component") << QByteArray("a/./b") << 2 << QByteArray();
    QTest::newRow("up-component") << QByteArray("a/../b") << 2 << QByteArray();
    QTest::newRow("two-dots") << QByteArray("a..b") << 2 << QByteArray();
    QTest::newRow("trailing-slash") << QByteArray("a/") << 2 << QByteArray();
    QTest::newRow("trailing-dot") << QByteArray("a.") << 2 << QByteArray();
    QTest::newRow("hidden-start") << QByteArray(".hidden") << 2 << QByteArray();
    QTest::newRow("dots-start") << QByteArray("..x") << 2 << QByteArray();
    QTest::newRow("forbidden") << QByteArray("a/b*c") << 2 << QByteArray();
    QTest::newRow("invalid-utf8") << QByteArray("a/\xf8x") << 2 << QByteArray();
    // The byte e2 announces a three-byte sequence, but the terminator comes after two. Code that
    // steps ahead by the announced length would pass the terminator and fault on the guarded page.
    QTest::newRow("truncated-utf8") << QByteArray("a/\xe2\x82") << 2 << QByteArray();
    QTest::newRow("lead-byte-at-end") << QByteArray("a/\xf0") << 2 << QByteArray();
    QTest::newRow("lead-byte-only") << QByteArray("\xf0") << 2 << QByteArray();
    QTest::newRow("drive-then-lead-byte") << QByteArray("c:\xe2") << 2 << QByteArray();
    QTest::newRow("empty") << QByteArray("") << 2 << QByteArray();
    // Only well-formed UTF-8: a lead byte must not swallow a separator or a dot.
    QTest::newRow("lead-hides-separator") << QByteArray("a\xc2/./b") << 2 << QByteArray();
    // The byte f0 announces three more bytes, and exactly three follow before the next separator:
    // "/..". Skipping them unchecked would hide the step up to the parent folder.
    QTest::newRow("lead-hides-up") << QByteArray("a\xf0/../b") << 2 << QByteArray();
    // The literal is split because a hex escape takes in every hex digit after it: "\x80a" would
    // be read as one escape, 0x80a.
    QTest::newRow("stray-continuation") << QByteArray("\x80" "a") << 2 << QByteArray();
    QTest::newRow("latin1") << QByteArray("caf\xe9.c") << 2 << QByteArray();
    // c0 ae is a two-byte spelling of "." and e0 80 af in the next row a three-byte spelling of
    // "/". UTF-8 allows only the shortest form, so both are malformed, not a dot and a separator.
    QTest::newRow("overlong-dot") << QByteArray("a/\xc0\xae") << 2 << QByteArray();
    QTest::newRow("overlong-three") << QByteArray("a/\xe0\x80\xaf") << 2 << QByteArray();
    // ed a0 80 would decode to U+D800, the first surrogate, and f4 90 80 80 in the next row to
    // U+110000, one past the last code point. The accepted rows below sit directly on the other
    // side of these two limits.
    QTest::newRow("surrogate") << QByteArray("a/\xed\xa0\x80") << 2 << QByteArray();
    QTest::newRow("above-unicode") << QByteArray("a/\xf4\x90\x80\x80") << 2 << QByteArray();
    QTest::newRow("drive-then-continuation") << QByteArray("c:\x80" "a") << 2 << QByteArray();
    QTest::newRow("four-bytes") << QByteArray("a/\xf0\x9f\x98\x80") << 0
                                << QByteArray("./a/\xf0\x9f\x98\x80");
    // f4 8f bf bf is U+10FFFF, the highest code point there is.
    QTest::newRow("last-code-point") << QByteArray("\xf4\x8f\xbf\xbf") << 0
                                     << QByteArray("./\xf4\x8f\xbf\xbf");
    // ed 9f bf is U+D7FF, the last code point before the surrogates.
    QTest::newRow("before-surrogates") << QByteArray("\xed\x9f\xbf") << 0
                                       << QByteArray("./\xed\x9f\xbf");
}

void tst_TnHost::normalize()
{
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QByteArray, output);
    // The guard turns a read past the terminator into a crash of the test, where an ordinary
    // buffer could let it go unnoticed.
    const GuardedString guarded(input);
    QVERIFY(guarded.text());
    QCOMPARE(tn_normalizePath(guarded.text()), code);
    // The text is compared only on success; for the other codes nothing is expected of
    // tn_normalizedPath().
    if (code == 0)
        QCOMPARE(QByteArray(tn_normalizedPath()), output);
}

void tst_TnHost::normalizeLength()
{
    // "./" plus the text: 258 characters fit, 259 do not.
    QCOMPARE(tn_normalizePath(QByteArray(256, 'a').constData()), 0);
    // The limit applies to the result and not to the input: 256 bytes of input grow by the two
    // bytes of "./".
    QCOMPARE(QByteArray(tn_normalizedPath()).size(), 258);
    QCOMPARE(tn_normalizePath(QByteArray(257, 'a').constData()), 3);
    // A length far over the limit has to give the same code as one that is over by a single byte.
    QCOMPARE(tn_normalizePath(QByteArray(1000, 'a').constData()), 3);
}

void tst_TnHost::denormalize_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    // One slash is dropped in front of a root folder, but both in front of a drive, since "/c:/x"
    // would not be a drive path. Relative paths come back as they are.
    QTest::newRow("root-path") << QByteArray("//usr") << QByteArray("/usr");
    QTest::newRow("drive") << QByteArray("//c:/x") << QByteArray("c:/x");
    QTest::newRow("relative") << QByteArray("./a") << QByteArray("./a");
    QTest::newRow("up") << QByteArray("../a") << QByteArray("../a");
}

void tst_TnHost::denormalize()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QCOMPARE(QByteArray(tn_denormalizePath(input.constData())), output);
}

void tst_TnHost::relativePath_data()
{
    QTest::addColumn<QByteArray>("dir");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("output");
    // Both arguments are in normalized form. Code 1 means that the drives differ, so no relative
    // path exists; code 2 means that the two cannot be compared, as when only one has a drive or
    // dir is relative.
    QTest::newRow("below") << QByteArray("//a/b") << QByteArray("//a/b/c/d") << 0
                           << QByteArray("./c/d");
    // The common part is "//a". Leaving "b" and "c" takes two steps up, and "x/y" is then
    // appended.
    QTest::newRow("sibling") << QByteArray("//a/b/c") << QByteArray("//a/x/y") << 0
                             << QByteArray("../../x/y");
    // The common part ends at a whole component: "//a/b" is a textual prefix of "//a/bc", yet "b"
    // and "bc" are different folders, so the result goes up one step.
    QTest::newRow("prefix-not-component") << QByteArray("//a/b") << QByteArray("//a/bc") << 0
                                          << QByteArray("../bc");
    QTest::newRow("from-root") << QByteArray("//") << QByteArray("//a/b") << 0
                               << QByteArray("./a/b");
    QTest::newRow("itself") << QByteArray("//a/b") << QByteArray("//a/b") << 0 << QByteArray(".");
    QTest::newRow("ancestor") << QByteArray("//a/b/c") << QByteArray("//a") << 0
                              << QByteArray("../..");
    QTest::newRow("same-drive") << QByteArray("//c:/a") << QByteArray("//c:/b") << 0
                                << QByteArray("../b");
    QTest::newRow("other-drive") << QByteArray("//c:/a") << QByteArray("//d:/a") << 1
                                 << QByteArray();
    QTest::newRow("drive-and-not") << QByteArray("//c:/a") << QByteArray("//a") << 2
                                   << QByteArray();
    QTest::newRow("relative-dir") << QByteArray("./a") << QByteArray("//a") << 2 << QByteArray();
}

void tst_TnHost::relativePath()
{
    QFETCH(QByteArray, dir);
    QFETCH(QByteArray, path);
    QFETCH(int, code);
    QFETCH(QByteArray, output);
    QCOMPARE(tn_relativePath(dir.constData(), path.constData()), code);
    if (code == 0)
        QCOMPARE(QByteArray(tn_normalizedPath()), output);
}

void tst_TnHost::pathPart_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("part");
    // Two dots in the file name keep kinds 4 and 5 apart: kind 4 cuts at the first dot and gives
    // "main", kind 5 cuts at the last and gives "main.tar".
    const QByteArray abs("//src/dir/main.tar.gz");
    QTest::newRow("whole-absolute") << abs << 1 << QByteArray("/src/dir/main.tar.gz");
    QTest::newRow("whole-relative") << QByteArray("./a.c") << 1 << QByteArray("./a.c");
    QTest::newRow("file") << abs << 2 << QByteArray("main.tar.gz");
    // The file and folder parts are found by the slash, so a bare name has neither. A normalized
    // path has the slash: "./main.c" would give "main.c".
    QTest::newRow("file-no-slash") << QByteArray("main.c") << 2 << QByteArray();
    QTest::newRow("dir-absolute") << abs << 3 << QByteArray("/src/dir");
    QTest::newRow("dir-relative") << QByteArray("./a/b.c") << 3 << QByteArray("./a");
    QTest::newRow("dir-no-slash") << QByteArray("main.c") << 3 << QByteArray();
    QTest::newRow("base-first-dot") << abs << 4 << QByteArray("main");
    QTest::newRow("name-last-dot") << abs << 5 << QByteArray("main.tar");
    QTest::newRow("name-no-dot") << QByteArray("./Makefile") << 5 << QByteArray("Makefile");
    QTest::newRow("ext") << abs << 6 << QByteArray(".gz");
    QTest::newRow("ext-no-dot") << QByteArray("./Makefile") << 6 << QByteArray();
    QTest::newRow("unknown-kind") << abs << 7 << QByteArray();
}

void tst_TnHost::pathPart()
{
    QFETCH(QByteArray, path);
    QFETCH(int, kind);
    QFETCH(QByteArray, part);
    // QByteArray takes a negative length as "up to the terminator". A part that ends before the
    // path does can therefore match only if the call has set the length.
    int length = -1;
    const char *p = tn_pathPart(path.constData(), kind, &length);
    QCOMPARE(QByteArray(p, length), part);
}

void tst_TnHost::findPlaceholder_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("placeholderCode");
    // Code 4 means that the text holds no placeholder, and single braces do not count as one. Code
    // 2 means that a "{{" is not followed by a name and a closing "}}".
    QTest::newRow("none") << QByteArray("plain {text}") << 4 << 0 << 0 << 0;
    // Offset and length cover the braces: "{{source}}" starts at 3 and is 6 + 4 = 10 bytes long.
    QTest::newRow("source") << QByteArray("-o {{source}}.x") << 0 << 3 << 10 << 1;
    QTest::newRow("current-build-dir") << QByteArray("{{current_build_dir}}") << 0 << 0 << 21
                                       << 8;
    // Finding a placeholder and knowing its name are separate steps. The search succeeds with code
    // 0, and the lookup then gives placeholder code 0 because names are matched whole and by case.
    QTest::newRow("upper-case-unknown") << QByteArray("{{SOURCE}}") << 0 << 0 << 10 << 0;
    QTest::newRow("prefix-unknown") << QByteArray("{{sour}}") << 0 << 0 << 8 << 0;
    QTest::newRow("longer-unknown") << QByteArray("{{sources}}") << 0 << 0 << 11 << 0;
    QTest::newRow("empty-name") << QByteArray("a{{}}") << 2 << 0 << 0 << 0;
    QTest::newRow("no-closing") << QByteArray("a{{source") << 2 << 0 << 0 << 0;
    QTest::newRow("single-brace") << QByteArray("{{source}x") << 2 << 0 << 0 << 0;
}

void tst_TnHost::findPlaceholder()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    int offset = 0;
    int length = 0;
    QCOMPARE(tn_findPlaceholder(text.constData(), &offset, &length), code);
    // Offset and length have a meaning only when a placeholder was found.
    if (code != 0)
        return;
    QTEST(offset, "offset");
    QTEST(length, "length");
    // Strips the two braces on each side: for offset 3 and length 10 the name starts at 5 and has
    // 6 bytes. The name is not terminated there, so its length has to be passed along.
    QTEST(tn_placeholderCode(text.constData() + offset + 2, length - 4), "placeholderCode");
}

void tst_TnHost::expandPathPlaceholders_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("refuse");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("output");
    // The name and extension parts stay allowed with refuse set, as they bring no folder into the
    // result. With the source used here they give "main" and ".cpp".
    QTest::newRow("name-and-ext") << QByteArray("out/{{source_name_part}}_x{{source_ext}}") << 1
                                  << 0 << QByteArray("out/main_x.cpp");
    QTest::newRow("file-part") << QByteArray("{{source_file_part}}") << 0 << 0
                               << QByteArray("main.cpp");
    QTest::newRow("source-allowed") << QByteArray("{{source}}.bak") << 0 << 0
                                    << QByteArray("/p/src/main.cpp.bak");
    // With refuse set, the placeholders that insert a folder are turned down with code 1, the code
    // also given for an unknown name.
    QTest::newRow("source-refused") << QByteArray("{{source}}.bak") << 1 << 1 << QByteArray();
    QTest::newRow("dir-refused") << QByteArray("{{source_dir}}/x") << 1 << 1 << QByteArray();
    // A build folder is refused even with refuse at 0; only placeholders about the source file are
    // expanded here.
    QTest::newRow("build-dir-refused") << QByteArray("{{root_build_dir}}/x") << 0 << 1
                                       << QByteArray();
    QTest::newRow("unknown") << QByteArray("{{Source}}") << 0 << 1 << QByteArray();
    QTest::newRow("malformed") << QByteArray("{{source") << 0 << 2 << QByteArray();
    // The source expands to the 15 bytes of "/p/src/main.cpp", so the result would have 265 bytes,
    // more than the 258 that fit in normalizeLength().
    QTest::newRow("too-long") << QByteArray(250, 'x') + "{{source}}" << 0 << 3 << QByteArray();
}

void tst_TnHost::expandPathPlaceholders()
{
    QFETCH(QByteArray, pattern);
    QFETCH(int, refuse);
    QFETCH(int, code);
    QCOMPARE(tn_expandPathPlaceholders("//p/src/main.cpp", pattern.constData(), refuse), code);
    if (code == 0)
        QTEST(QByteArray(tn_normalizedPath()), "output");
}

void tst_TnHost::expandArgPlaceholders_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("root-build-dir") << QByteArray("--out={{root_build_dir}}/gen") << false << 0
                                    << QByteArray("--out=/b/gen");
    // The folder is put together from two tables: "//b" from the instance and "./sub" from the
    // owner of the declaration give "/b/sub", already in the system's own form.
    QTest::newRow("current-build-dir") << QByteArray("{{current_build_dir}}") << false << 0
                                       << QByteArray("/b/sub");
    QTest::newRow("source-parts") << QByteArray("{{source_dir}}|{{source_name_part}}") << true
                                  << 0 << QByteArray("/p/src|main");
    // The text in front of the placeholder is kept when expansion stops, so the result shows how
    // far it got.
    QTest::newRow("source-missing") << QByteArray("a {{source}} b") << false << 1
                                    << QByteArray("a ");
    // The result ends at "main.cpp", without the blank that precedes "{{}}": unlike in the row
    // above, the text directly before a malformed placeholder is not added.
    QTest::newRow("malformed") << QByteArray("{{source_file_part}} {{}} b") << true << 2
                               << QByteArray("main.cpp");
}

void tst_TnHost::expandArgPlaceholders()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, withSource);
    QFETCH(int, code);
    QFETCH(QByteArray, output);

    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    // The chunk returns two values, which luaL_dostring leaves on the stack: the declaration
    // first, then the instance. They hold only the fields that these rows need.
    QCOMPARE(luaL_dostring(L, "local owner = { ['#rdir'] = './sub' }\n"
                              "return { ['#decl'] = { ['#owner'] = owner } },\n"
                              "       { ['#inst'] = { root_build_dir = '//b' } }"),
             0);
    // Taken before the call and used as fixed indexes. The declaration is at top - 1 and the
    // instance at top, and these stay valid while the function pushes above them.
    const int top = lua_gettop(L);
    QCOMPARE(tn_expandArgPlaceholders(L, top - 1, top, withSource ? "//p/src/main.cpp" : nullptr,
                                      text.constData()),
             code);
    // Exactly one value is pushed for failures too, so a caller has to pop it whatever the code.
    QCOMPARE(lua_gettop(L), top + 1);
    // The characters belong to the Lua state, so they are copied here, ahead of lua_close().
    QCOMPARE(QByteArray(lua_tostring(L, -1)), output);
    lua_close(L);
}

void tst_TnHost::sourceType_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    // The type follows from the extension alone: 1 for C, 2 for C++, 3 for .m, 4 for .mm, 5 for
    // all the header forms and 0 for anything else.
    QTest::newRow("c") << QByteArray("a.c") << 1;
    QTest::newRow("cc") << QByteArray("a.cc") << 2;
    QTest::newRow("cpp") << QByteArray("dir.x/a.cpp") << 2;
    QTest::newRow("c++") << QByteArray("a.c++") << 2;
    QTest::newRow("cp") << QByteArray("a.cp") << 2;
    QTest::newRow("cxx") << QByteArray("a.cxx") << 2;
    QTest::newRow("m") << QByteArray("a.m") << 3;
    QTest::newRow("mm") << QByteArray("a.mm") << 4;
    QTest::newRow("h") << QByteArray("a.h") << 5;
    QTest::newRow("hh") << QByteArray("a.hh") << 5;
    QTest::newRow("hpp") << QByteArray("a.hpp") << 5;
    QTest::newRow("h++") << QByteArray("a.h++") << 5;
    QTest::newRow("hp") << QByteArray("a.hp") << 5;
    QTest::newRow("hxx") << QByteArray("a.hxx") << 5;
    QTest::newRow("no-dot") << QByteArray("Makefile") << 0;
    // Extensions are matched by case, so ".C", which some compilers take as C++, has no type here.
    QTest::newRow("upper-c") << QByteArray("x.C") << 0;
    QTest::newRow("upper-cpp") << QByteArray("x.CPP") << 0;
    QTest::newRow("other") << QByteArray("x.txt") << 0;
}

void tst_TnHost::sourceType()
{
    QFETCH(QByteArray, name);
    QTEST(tn_sourceType(name.constData()), "type");
}

void tst_TnHost::directories()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray base = QDir(tmp.path()).canonicalPath().toUtf8();

    QCOMPARE(tn_normalizePath(base.constData()), 0);
    // Copied at once, because later calls are given paths built from it.
    const QByteArray normBase(tn_normalizedPath());
    // A time of 0 stands for a path that does not exist; folders have a time as well as files.
    QVERIFY(tn_fileTime((normBase + "/missing").constData()) == 0);
    QVERIFY(tn_fileTime(normBase.constData()) != 0);

    const QByteArray one = normBase + "/one";
    QCOMPARE(tn_mkdir(one.constData()), 0);
    QCOMPARE(tn_mkdir(one.constData()), 0); // existing is fine
    QVERIFY(QFileInfo(QString::fromUtf8(base + "/one")).isDir());
    // tn_mkdir makes a single level and fails if the parent is missing, while tn_mkdirPath below
    // makes the missing parents too.
    QCOMPARE(tn_mkdir((normBase + "/no/such").constData()), -1);

    // This function is given base, the system's form of the path with one leading slash, where
    // tn_mkdir gets the normalized form with two.
    QCOMPARE(tn_mkdirPath((base + "/a/b/c").constData()), 0);
    QVERIFY(QFileInfo(QString::fromUtf8(base + "/a/b/c")).isDir());
    QCOMPARE(tn_mkdirPath((base + "/a/b/c").constData()), 0);

    QFile file(QString::fromUtf8(base + "/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An existing path counts as success only if it is a folder; a file of that name is an error,
    // and so is a file in the middle of a path.
    QCOMPARE(tn_mkdir((normBase + "/file").constData()), -1);
    QCOMPARE(tn_mkdirPath((base + "/file/x").constData()), -1);
}

void tst_TnHost::currentAndAppPath()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString old = QDir::currentPath();
    // The system reports the current folder with links resolved, so the expected path has to be
    // canonical too, or a linked temporary folder would not match.
    const QString base = QDir(tmp.path()).canonicalPath();
    QVERIFY(QDir::setCurrent(base));
    QCOMPARE(tn_getcwd(), 0);
    // Copied before tn_appPath() below puts its own result in the same place.
    const QByteArray cwd(tn_normalizedPath());
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // process in a folder that is about to be deleted.
    QVERIFY(QDir::setCurrent(old));
    // Adding "/" to the absolute path, which already starts with a slash, gives the normalized
    // "//" prefix.
    QCOMPARE(cwd, "/" + base.toUtf8());

    QCOMPARE(tn_appPath(), 0);
    QCOMPARE(QByteArray(tn_normalizedPath()),
             "/" + QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toUtf8());
}

void tst_TnHost::compileOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("counts"); // per option taken; 0 ends the list refused

    using L = QList<int>;
    QTest::newRow("prefixes") << QStringList{"-DX=1", "-UY", "-Iinc", "-std=c11", "-O2", "-g3",
                                             "-Wall", "-fPIC", "-m64", "-pthread",
                                             "-pedantic-errors", "-ansi"}
                              << L{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // An option whose value is a separate argument counts as 2, so that the caller steps over
    // both; glued to its value it counts as 1.
    QTest::newRow("with-values") << QStringList{"-isystem", "/usr/x", "-include", "cfg.h", "-x",
                                                "c++", "-D", "A"}
                                 << L{2, 2, 2, 2};
    QTest::newRow("attached-language") << QStringList{"-xobjective-c"} << L{1};
    // Only certain languages are taken after -x, and any other refuses the option even though its
    // value is present.
    QTest::newRow("other-language") << QStringList{"-x", "assembler-with-cpp"} << L{0};
    QTest::newRow("value-missing") << QStringList{"-include"} << L{0};
    // From here on come options that make the compiler run or load something else, write files of
    // its own, or hand arguments to the linker, assembler or preprocessor. Each is refused with 0.
    QTest::newRow("wrapper") << QStringList{"-wrapper", "/bin/sh,evil.sh"} << L{0};
    QTest::newRow("prefix-dir") << QStringList{"-B/tmp/evil"} << L{0};
    QTest::newRow("plugin") << QStringList{"-fplugin=evil.so"} << L{0};
    QTest::newRow("pass-plugin") << QStringList{"-fpass-plugin=evil.so"} << L{0};
    QTest::newRow("module-mapper") << QStringList{"-fmodule-mapper=|evil"} << L{0};
    QTest::newRow("dump-to-file") << QStringList{"-fdump-tree-all=/tmp/x"} << L{0};
    QTest::newRow("specs") << QStringList{"-specs=evil.specs"} << L{0};
    // The compiler replaces "@file" with the options read from that file, so such an argument
    // could bring in options that were never checked. It is refused in the place of a value as
    // well.
    QTest::newRow("response-file") << QStringList{"@evil.rsp"} << L{0};
    QTest::newRow("response-file-value") << QStringList{"-isystem", "@evil.rsp"} << L{0};
    QTest::newRow("output") << QStringList{"-o", "/tmp/x"} << L{0};
    QTest::newRow("save-temps") << QStringList{"-save-temps=obj"} << L{0};
    QTest::newRow("dependency-file") << QStringList{"-MF", "x.d"} << L{0};
    QTest::newRow("linker") << QStringList{"-Wl,-rpath,x"} << L{0};
    QTest::newRow("assembler") << QStringList{"-Wa,-o,x"} << L{0};
    QTest::newRow("preprocessor") << QStringList{"-Wp,-MD,x"} << L{0};
    QTest::newRow("code-generator") << QStringList{"-mllvm", "-x"} << L{0};
    QTest::newRow("not-an-option") << QStringList{"file.c"} << L{0};
    // The first option gives 1, which moves the index to "-B"; that gives 0, and "x" is not looked
    // at.
    QTest::newRow("refused-after-allowed") << QStringList{"-Wall", "-B", "x"} << L{1, 0};

    // Each family at its edges.
    QTest::newRow("std") << QStringList{"-std=c++17", "-std=gnu11", "-std=iso9899:1999"}
                         << L{1, 1, 1};
    QTest::newRow("std-empty") << QStringList{"-std="} << L{0};
    // A blank inside one argument does not start a new option here, but it makes the value
    // invalid.
    QTest::newRow("std-space") << QStringList{"-std=c11 -wrapper"} << L{0};
    QTest::newRow("std-comma") << QStringList{"-std=c11,-x"} << L{0};
    QTest::newRow("optimise") << QStringList{"-O", "-O0", "-O1", "-O3", "-Os", "-Oz", "-Og",
                                             "-Ofast"}
                              << L{1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("optimise-nine") << QStringList{"-O9"} << L{0};
    QTest::newRow("optimise-trailing") << QStringList{"-O2 -wrapper"} << L{0};
    QTest::newRow("debug") << QStringList{"-g", "-g0", "-ggdb3", "-gdwarf-4"} << L{1, 1, 1, 1};
    QTest::newRow("debug-split") << QStringList{"-gsplit-dwarf"} << L{0};
    QTest::newRow("warnings") << QStringList{"-W", "-Wextra", "-Wno-unused-parameter",
                                             "-Werror=format-security", "-Wformat=2",
                                             "-Wc++11-compat"}
                              << L{1, 1, 1, 1, 1, 1};
    QTest::newRow("warning-comma") << QStringList{"-Wformat,-x"} << L{0};
    QTest::newRow("warning-space") << QStringList{"-Wall -wrapper"} << L{0};
    // "-Wl" has the shape of a warning option, so it needs a refusal of its own next to the
    // accepted "-W" family.
    QTest::newRow("linker-bare") << QStringList{"-Wl"} << L{0};
    QTest::newRow("linker-one") << QStringList{"-Wl,x"} << L{0};
    QTest::newRow("machine") << QStringList{"-march=native", "-mtune=generic", "-msse4.2",
                                            "-mno-red-zone", "-march=armv8-a+crc"}
                             << L{1, 1, 1, 1, 1};
    // Machine options take names and values such as "armv8-a+crc", but neither a slash nor a
    // comma.
    QTest::newRow("machine-file") << QStringList{"-mfoo=/tmp/x"} << L{0};
    QTest::newRow("machine-list") << QStringList{"-mrecip=vec-div,vec-sqrt"} << L{0};
    // This and the next row begin with "-m" like the machine options but belong to other families,
    // so the prefix alone must not let them through.
    QTest::newRow("code-generator-glued") << QStringList{"-mllvm=-x"} << L{0};
    QTest::newRow("module-dir") << QStringList{"-module-dependency-dir", "x"} << L{0};
    QTest::newRow("pedantic-other") << QStringList{"-pedanticx"} << L{0};
    QTest::newRow("glued-values") << QStringList{"-DF(a,b)=a+b", "-DX=@y", "-isystem/usr/x",
                                                 "-Uz"}
                                  << L{1, 1, 1, 1};
    QTest::newRow("include-dir-response-file") << QStringList{"-I@evil.rsp"} << L{0};
    QTest::newRow("include-dir-response-value") << QStringList{"-I", "@x"} << L{0};
    // A separate value that starts with a dash is refused and not taken as a folder name; the same
    // goes for macro names, separate or glued.
    QTest::newRow("include-dir-option") << QStringList{"-I", "-fplugin=x.so"} << L{0};
    QTest::newRow("define-option") << QStringList{"-D", "-wrapper"} << L{0};
    QTest::newRow("define-glued-option") << QStringList{"-D-wrapper"} << L{0};
    QTest::newRow("value-empty") << QStringList{"-isystem", ""} << L{0};
    QTest::newRow("flags") << QStringList{"-fPIC", "-fpic", "-fPIE", "-fpie", "-fexceptions",
                                          "-fno-exceptions", "-frtti", "-fno-rtti", "-fopenmp",
                                          "-fno-strict-aliasing", "-fsigned-char",
                                          "-funsigned-char", "-fms-extensions", "-fcoroutines",
                                          "-fconcepts", "-fstack-protector-strong",
                                          "-fno-stack-protector"}
                           << L{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each flag has its own kind of value: a fixed choice for visibility, a comma-separated list
    // for the sanitizers, a choice or a number for -flto, and a number for the template depth.
    QTest::newRow("flag-values") << QStringList{"-fvisibility=hidden",
                                                "-fsanitize=address,undefined",
                                                "-fno-sanitize=vptr", "-fsanitize-recover=all",
                                                "-flto=thin", "-flto=8", "-ftemplate-depth=1024",
                                                "-fcf-protection=full"}
                                 << L{1, 1, 1, 1, 1, 1, 1, 1};
    // The value of this flag is itself a string of compiler options, which would bypass the check
    // of the outer ones.
    QTest::newRow("compare-debug-wrapper")
        << QStringList{"-fcompare-debug=-wrapper /bin/sh,-c,id>pwned.txt"} << L{0};
    QTest::newRow("compare-debug-plugin") << QStringList{"-fcompare-debug=-fplugin=X.so"} << L{0};
    QTest::newRow("plugin-argument") << QStringList{"-fplugin-arg-x-y=z"} << L{0};
    QTest::newRow("linker-program") << QStringList{"-fuse-ld=/tmp/evil"} << L{0};
    QTest::newRow("flag-unlisted") << QStringList{"-fdebug-prefix-map=/a=/b"} << L{0};
    // Being accepted in the positive form with a value does not make the negated form with that
    // value acceptable.
    QTest::newRow("flag-negated-value") << QStringList{"-fno-visibility=hidden"} << L{0};
    QTest::newRow("flag-not-a-choice") << QStringList{"-fvisibility=hidden,-wrapper"} << L{0};
    QTest::newRow("flag-not-a-number") << QStringList{"-flto=8x"} << L{0};
    // A list is judged by its entries: "address" alone would pass, but the second entry begins
    // with a dash and the whole option is refused.
    QTest::newRow("sanitize-option") << QStringList{"-fsanitize=address,-fplugin=x.so"} << L{0};
    QTest::newRow("sanitize-space") << QStringList{"-fsanitize=address undefined"} << L{0};
    QTest::newRow("sanitize-response-file") << QStringList{"-fsanitize=@x"} << L{0};
    QTest::newRow("sanitize-ignore-file") << QStringList{"-fsanitize-ignorelist=x.txt"} << L{0};
    QTest::newRow("modules") << QStringList{"-fmodules-ts"} << L{0};
    QTest::newRow("clang") << QStringList{"-Xclang", "-load"} << L{0};
    QTest::newRow("linker-next") << QStringList{"-Xlinker", "-x"} << L{0};
    QTest::newRow("assembler-next") << QStringList{"-Xassembler", "-x"} << L{0};
    QTest::newRow("preprocessor-next") << QStringList{"-Xpreprocessor", "-x"} << L{0};
    QTest::newRow("specs-long") << QStringList{"--specs=evil.specs"} << L{0};
    QTest::newRow("prefix-dir-next") << QStringList{"-B", "dir"} << L{0};
    // The count for "-O2" is still reported before the refusal, so a caller learns which argument
    // was turned down.
    QTest::newRow("response-file-after-allowed") << QStringList{"-O2", "@x"} << L{1, 0};

    // A value that names a file names a regular file, one that names a
    // folder a folder; what names nothing is the compiler's to report.
    const QString kinds = fileKinds().path();
    const QString fifo = kinds + "/fifo";
    const QString file = kinds + "/file.h";
    const QString folder = kinds + "/folder";
    QTest::newRow("include-file") << QStringList{"-include", file} << L{2};
    // Opening a FIFO for reading waits for a writer, and /dev/zero in the next row never ends, so
    // a compiler given either could hang.
    QTest::newRow("include-fifo") << QStringList{"-include", fifo} << L{0};
    QTest::newRow("include-dev-zero") << QStringList{"-include", "/dev/zero"} << L{0};
    QTest::newRow("include-dev-stdin") << QStringList{"-include", "/dev/stdin"} << L{0};
    QTest::newRow("include-folder") << QStringList{"-include", folder} << L{0};
    QTest::newRow("include-missing") << QStringList{"-include", kinds + "/none.h"} << L{2};
    // The same folder is checked in both spellings, separate and glued, with counts of 2 and 1.
    QTest::newRow("dir-folder") << QStringList{"-I", folder, "-isystem", folder, "-I" + folder,
                                               "-isystem" + folder}
                                << L{2, 2, 1, 1};
    QTest::newRow("dir-file") << QStringList{"-I", file} << L{0};
    QTest::newRow("dir-file-glued") << QStringList{"-I" + file} << L{0};
    QTest::newRow("dir-fifo-glued") << QStringList{"-isystem" + fifo} << L{0};
    QTest::newRow("dir-device") << QStringList{"-isystem", "/dev/null"} << L{0};
    QTest::newRow("dir-through-link") << QStringList{"-I/dev/stdin"} << L{0};
}

void tst_TnHost::compileOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QList<int>, counts);
    // Keeps the UTF-8 bytes alive for as long as list points into them.
    QList<QByteArray> bytes;
    for (const QString &option : qAsConst(options))
        bytes.append(option.toUtf8());
    std::vector<const char *> list;
    for (const QByteArray &b : qAsConst(bytes))
        list.push_back(b.constData());
    QList<int> taken;
    // Walks the options as a caller would: each count is the distance to the next option. {"-D",
    // "A"} gives 2 at index 0, and the walk ends there.
    for (int i = 0; i < int(list.size());) {
        const int n = tn_compileOptionCount(list.data(), int(list.size()), i);
        taken.append(n);
        // A refusal has to end the loop, as adding 0 to i would ask about the same option for
        // ever.
        if (n == 0)
            break;
        i += n;
    }
    QCOMPARE(taken, counts);
}

void tst_TnHost::readFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("result");

    QTest::newRow("empty") << QByteArray() << 10 << int(TN_ReadOk);
    // The limit is inclusive: 10 bytes fit a limit of 10, and an eleventh makes the file too
    // large.
    QTest::newRow("at-limit") << QByteArray("0123456789") << 10 << int(TN_ReadOk);
    QTest::newRow("one-past") << QByteArray("0123456789a") << 10 << int(TN_ReadTooLarge);
    // The length is given explicitly, since QByteArray would otherwise stop at the zero byte and
    // hold only "a".
    QTest::newRow("zero-bytes") << QByteArray("a\0b", 3) << 10 << int(TN_ReadOk);
}

void tst_TnHost::readFile()
{
    QFETCH(QByteArray, text);
    QFETCH(int, limit);
    QFETCH(int, result);
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    char *data = nullptr;
    size_t length = 0;
    QCOMPARE(tn_readFile(QFile::encodeName(file.fileName()).constData(), size_t(limit), &data,
                         &length),
             result);
    if (result == TN_ReadOk) {
        QCOMPARE(QByteArray(data, int(length)), text);
        // A terminator follows the contents without being counted in length. It lets text be used
        // as a C string, but a file with zero bytes has to be read by length.
        QCOMPARE(data[length], '\0');
    } else {
        QVERIFY(!data);
    }
    // The caller owns the buffer and releases it with free(); after a failure it is null, for
    // which free() does nothing.
    std::free(data);
    QCOMPARE(tn_readFile(QFile::encodeName(dir.filePath("none")).constData(), 10, &data, &length),
             int(TN_ReadCannotOpen));
    // A folder exists but is no regular file, so its code differs from that of the missing path
    // above.
    QCOMPARE(tn_readFile(QFile::encodeName(dir.path()).constData(), 10, &data, &length),
             int(TN_ReadNotRegular));
}

void tst_TnHost::readHostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Each ends with its error, in bounded time and memory, never waited on.
void tst_TnHost::readHostileFile()
{
    using TestLib::HostileFile;
    QFETCH(HostileFile, kind);
    const size_t limit = 64 * 1024;
    QTemporaryDir dir;
    TestLib::HostileFileMaker maker(kind, dir.filePath("hostile"), 4 * 1024 * 1024, 1024);
    QVERIFY(maker.ok());
    char *data = nullptr;
    size_t length = 0;
    const int result = tn_readFile(QFile::encodeName(maker.path()).constData(), limit, &data,
                                   &length);
    // Freed before the checks, because a failing one returns from the function at once.
    std::free(data);
    switch (kind) {
    case HostileFile::Fifo:
    case HostileFile::ZeroLink:
        QCOMPARE(result, int(TN_ReadNotRegular));
        break;
    case HostileFile::Sparse:
        QCOMPARE(result, int(TN_ReadTooLarge));
        break;
    case HostileFile::Growing:
        // past the limit, or read whole before it grew there
        QVERIFY2(result == TN_ReadTooLarge || (result == TN_ReadOk && length <= limit),
                 qPrintable(QString::number(result)));
        break;
    }
    // Every result seen here needs a message, TN_ReadOk included, since a growing file may end
    // with it.
    QVERIFY(QByteArray(tn_readFailure(result)).size() > 0);
}

// Rows run a shell so that the program can report on itself through its exit status. In a command
// substitution $$ is still the process id of the outer shell, so the output row inspects that
// shell's own descriptor and not the substitution's pipe.
void tst_TnHost::programResults_data()
{
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<int>("result");

    QTest::newRow("exit-status") << QByteArrayList{"sh", "-c", "exit 5"} << 5;
    // Failing to start has a result of its own, both for a name that is not found and for a file
    // that exists but cannot be executed.
    QTest::newRow("not-found") << QByteArrayList{"no-such-program-here"}
                               << int(TN_ProgramNotStarted);
    QTest::newRow("not-executable") << QByteArrayList{"/dev/null"} << int(TN_ProgramNotStarted);
    // The shell kills itself, so there is no exit status to return and the signal is reported in
    // its place.
    QTest::newRow("signal") << QByteArrayList{"sh", "-c", "kill -KILL $$"}
                            << int(TN_ProgramKilled);
    // The compile test's address space, in KiB, is what the program gets
    // and cannot raise.
    const QByteArray kib = QByteArray::number(TN_COMPILE_TEST_ADDRESS_SPACE / 1024);
    QTest::newRow("address-space") << QByteArrayList{"sh", "-c", "test \"$(ulimit -v)\" = " + kib}
                                   << 0;
    // Asks for the limit to be lifted and exits with 1 if that works, so 0 means that the hard
    // limit was lowered along with the soft one.
    QTest::newRow("address-space-hard")
        << QByteArrayList{"sh", "-c", "ulimit -v unlimited 2>/dev/null && exit 1; exit 0"} << 0;
    // Its output goes nowhere: a program that checks says so.
    QTest::newRow("output-discarded")
        << QByteArrayList{"sh", "-c", "test \"$(readlink /proc/$$/fd/1)\" = /dev/null"} << 0;
}

void tst_TnHost::programResults()
{
    QFETCH(QByteArrayList, argv);
    QTEST(runProgram(argv), "result");
}

// A program reading its standard input, a compile test's "#include
// </dev/stdin>" or a build command, gets the end of file at once instead of
// waiting on whatever this process reads from.
void tst_TnHost::programsReadEndOfFile()
{
    // Has to be set up before the programs start and last until both have ended, which its scope
    // provides.
    TarnBackendTest::HeldStandardInput held;
    QVERIFY(held.ok());
    // cat returns only at the end of its input, so the shell gets as far as "exit 3" only if that
    // end is there.
    QCOMPARE(runProgram({"sh", "-c", "cat; exit 3"}), 3);
    // tn_runCommand takes one command line with shell syntax, not an argument list, and is held to
    // the same rule.
    QCOMPARE(tn_runCommand("cat >/dev/null && exit 4"), 4);
}

// Sets up a QCoreApplication without a GUI, so no display is needed; currentAndAppPath() relies on
// it for the path of the executable.
QTEST_GUILESS_MAIN(tst_TnHost)

#include "tst_tnhost.moc"
