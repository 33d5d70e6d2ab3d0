// The code model reading code nobody here wrote, on a small sample of the
// model corpus (modelcorpus.h: standard headers included alone, Qt example
// sources, each read as a C++17 project with Qt would have it read).
// No sampled file may have more diagnostics over its snapshot than
// model-diagnostics.tsv records: the counts may only fall. To record them
// anew (each file must still be one g++ -std=gnu++17 -fsyntax-only takes):
//     cd build && VORTANE_UPDATE_EXPECTED=1 ctest -R '^modelcorpus$'
// `cppfe-corpus model --messages FILE` lists a file's messages.
// The classes of a few standard and Qt types must hold every member name
// their headers declare, each as often as declared (overloads), and no
// other, as written below. The lists were taken from the
// classes' definitions in clang's syntax tree of the same headers
// (-std=gnu++17), without data members, friends and unnamed members, the
// conversion to string_view named as the header spells it;
// bench_cppcorpus compares them with clang's again.

#include "corpustest.h"
#include "modelcorpus.h"

#include <testlib/goldenfile.h>
#include <testlib/requiretool.h>

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using CorpusSupport::examplesRoot;
using CorpusSupport::runProcess;
using CorpusSupport::stdRoot;

namespace {

// Relative to their roots; the sources are ones g++ takes.
const char *const sampleHeaders[] = {"map",        "vector",      "unordered_map", "string",
                                     "memory",     "functional",  "chrono",        "optional",
                                     "variant",    "string_view", "tuple",         "algorithm",
                                     "iostream",   "regex",       "filesystem"};
// A file added here needs a row in the baseline too. diagnostics() looks up examplesRoot, a slash
// and this text as the key, and outside an updating run it fails when the key is missing.
const char *const sampleSources[] = {
    "corelib/serialization/savegame/game.cpp",
    "corelib/threads/mandelbrot/renderthread.cpp",
    "dbus/pingpong/ping.cpp",
    "gui/rasterwindow/rasterwindow.cpp",
    "network/fortuneserver/server.cpp",
    "network/torrent/torrentclient.cpp",
    "qtconcurrent/wordcount/main.cpp",
    "widgets/graphicsview/elasticnodes/node.cpp",
    "widgets/itemviews/simpletreemodel/treemodel.cpp",
    "xml/streambookmarks/xbelreader.cpp"};

// One source read once for all rows of members(). These includes have to reach the definition of
// each class listed in classMembers, or that class's row ends with "no definition found".
const char membersSource[] = "#include <map>\n#include <vector>\n#include <unordered_map>\n"
                             "#include <string>\n#include <memory>\n#include <QString>\n";

// One class and the members expected of it. members_data() makes a row of each entry and members()
// takes the text apart.
struct ClassMembers
{
    // Goes to the driver as an argument and comes back as the key of its output lines, so it must
    // be spelled as the driver prints it: std::basic_string, not the typedef std::string.
    const char *name;
    // Blank-separated, blanks inside a name removed, "#N" after a name that
    // N members share (overloads).
    const char *members;
};

// In the std::map entry "at#2" asks for two declarations of at and "cbegin" for one. A blank
// inside a name would split it into two entries, which is why the conversion operator of
// std::unique_ptr stands as "operatorbool". The blank that ends each text does no harm, since
// empty parts are skipped.
const ClassMembers classMembers[] = {
    {"std::map",
     "_Alloc_traits _Pair_alloc_type _Rep_type allocator_type at#2 begin#2 cbegin cend clear "
     "const_iterator const_pointer const_reference const_reverse_iterator count#2 crbegin "
     "crend difference_type emplace emplace_hint empty end#2 equal_range#4 erase#4 extract#2 "
     "find#4 get_allocator insert#10 insert_or_assign#4 insert_return_type iterator key_comp "
     "key_compare key_type lower_bound#4 map#12 mapped_type max_size merge#4 node_type "
     "operator=#3 operator[]#2 pointer rbegin#2 reference rend#2 reverse_iterator size "
     "size_type swap try_emplace#4 upper_bound#4 value_comp value_compare value_type ~map "
    },
    {"std::vector",
     "_Alloc_traits _Base _M_allocate _M_allocate_and_copy _M_assign_aux#2 "
     "_M_assign_dispatch#2 _M_check_len _M_data_ptr#2 _M_deallocate _M_default_append "
     "_M_default_initialize _M_emplace_aux#2 _M_erase#2 _M_erase_at_end _M_fill_assign "
     "_M_fill_initialize _M_fill_insert _M_get_Tp_allocator _M_impl _M_insert_aux "
     "_M_insert_dispatch#2 _M_insert_rval _M_move_assign#2 _M_range_check "
     "_M_range_initialize#2 _M_range_insert#2 _M_realloc_insert _M_shrink_to_fit "
     "_S_check_init_len _S_do_relocate#2 _S_max_size _S_nothrow_relocate#2 _S_relocate "
     "_S_use_relocate _Temporary_value _Tp_alloc_type allocator_type assign#3 at#2 back#2 "
     "begin#2 capacity cbegin cend clear const_iterator const_pointer const_reference "
     "const_reverse_iterator crbegin crend data#2 difference_type emplace emplace_back empty "
     "end#2 erase#2 front#2 get_allocator insert#5 iterator max_size operator=#3 "
     "operator[]#2 pointer pop_back push_back#2 rbegin#2 reference rend#2 reserve resize#2 "
     "reverse_iterator shrink_to_fit size size_type swap value_type vector#12 ~vector "
    },
    {"std::unordered_map",
     "_Hashtable allocator_type at#2 begin#4 bucket bucket_count bucket_size cbegin#2 cend#2 "
     "clear const_iterator const_local_iterator const_pointer const_reference count "
     "difference_type emplace emplace_hint empty end#4 equal_range#2 erase#4 extract#2 "
     "find#2 get_allocator hash_function hasher insert#10 insert_or_assign#4 "
     "insert_return_type iterator key_eq key_equal key_type load_factor local_iterator "
     "mapped_type max_bucket_count max_load_factor#2 max_size merge#4 node_type operator=#3 "
     "operator[]#2 pointer reference rehash reserve size size_type swap try_emplace#4 "
     "unordered_map#15 value_type "
    },
    {"std::basic_string",
     "_Alloc_hider _Alloc_traits _Char_alloc_type _If_sv _M_append _M_assign _M_capacity "
     "_M_check _M_check_length _M_construct#3 _M_create _M_data#2 _M_destroy _M_disjunct "
     "_M_dispose _M_erase _M_get_allocator#2 _M_is_local _M_length _M_limit _M_local_data#2 "
     "_M_mutate _M_replace _M_replace_aux _M_replace_dispatch#2 _M_set_length "
     "_M_use_local_data _S_assign _S_compare _S_copy _S_copy_chars#5 _S_move "
     "_S_to_string_view __const_iterator __sv_type __sv_wrapper allocator_type append#9 "
     "assign#10 at#2 back#2 basic_string#17 begin#2 c_str capacity cbegin cend clear "
     "compare#9 const_iterator const_pointer const_reference const_reverse_iterator copy "
     "crbegin crend data#2 difference_type empty end#2 erase#3 find#5 find_first_not_of#5 "
     "find_first_of#5 find_last_not_of#5 find_last_of#5 front#2 get_allocator insert#11 "
     "iterator length max_size operator+=#5 operator=#6 operator[]#2 operator__sv_type "
     "pointer pop_back push_back rbegin#2 reference rend#2 replace#18 reserve#2 resize#2 "
     "reverse_iterator rfind#5 shrink_to_fit size size_type substr swap traits_type "
     "value_type ~basic_string "
    },
    {"std::unique_ptr",
     "_DeleterConstraint __safe_conversion_up deleter_type element_type get get_deleter#2 "
     "operator* operator-> operator=#4 operatorbool pointer release reset swap unique_ptr#10 "
     "~unique_ptr "
    },
    {"QString",
     "ConstIterator Data DataPtr Iterator NormalizationForm Null QString#12 SectionFlag "
     "SectionFlags SplitBehavior append#8 arg#23 asprintf at back#2 begin#2 capacity cbegin "
     "cend chop chopped clear compare#9 compare_helper#3 constBegin constData constEnd "
     "const_iterator const_pointer const_reference const_reverse_iterator contains#9 count#6 "
     "crbegin crend data#2 data_ptr detach difference_type end#2 endsWith#5 expand fill "
     "fromAscii_helper fromLatin1#2 fromLatin1_helper fromLocal8Bit#2 fromLocal8Bit_helper "
     "fromRawData fromStdString fromStdU16String fromStdU32String fromStdWString fromUcs4#2 "
     "fromUtf16#2 fromUtf8#2 fromUtf8_helper fromWCharArray front#2 indexOf#9 insert#8 "
     "isDetached isEmpty isLower isNull isRightToLeft isSharedWith isSimpleText isUpper "
     "isValidUtf16 is_convertible_to_view_or_qstring "
     "is_convertible_to_view_or_qstring_helper iterator lastIndexOf#9 left leftJustified "
     "leftRef length localeAwareCompare#4 localeAwareCompare_helper mid midRef multiArg "
     "normalized number#7 operator!=#3 operator+=#9 operator<#3 operator<=#3 operator=#8 "
     "operator==#3 operator>#3 operator>=#3 operator[]#4 pointer prepend#8 push_back#2 "
     "push_front#2 rbegin#2 reallocData reference remove#6 rend#2 repeated replace#13 "
     "replace_helper reserve resize#2 reverse_iterator right rightJustified rightRef "
     "section#4 setNum#10 setRawData setUnicode setUtf16 shrink_to_fit simplified#2 "
     "simplified_helper#2 size size_type split#8 splitRef#8 sprintf squeeze startsWith#5 "
     "swap toCaseFolded#2 toCaseFolded_helper#2 toDouble toFloat toHtmlEscaped toInt "
     "toIntegral_helper#3 toLatin1#2 toLatin1_helper toLatin1_helper_inplace toLocal8Bit#2 "
     "toLocal8Bit_helper toLong toLongLong toLower#2 toLower_helper#2 toShort toStdString "
     "toStdU16String toStdU32String toStdWString toUInt toULong toULongLong toUShort toUcs4 "
     "toUcs4_helper toUpper#2 toUpper_helper#2 toUtf8#2 toUtf8_helper toWCharArray trimmed#2 "
     "trimmed_helper#2 truncate unicode utf16 value_type vasprintf vsprintf ~QString "
    },
};

} // namespace

// Two independent checks share the driver. The diagnostics rows compare with m_baseline or, in an
// updating run, fill m_observed, which cleanupTestCase() merges into the baseline file after the
// last row. The members rows share one driver run, whose parsed output stays in m_members and
// m_definitions.
class tst_ModelCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void diagnostics_data();
    void diagnostics();
    void members_data();
    void members();
    void cleanupTestCase();

private:
    // On false the failure has already been reported to QtTest, so a caller has nothing to do but
    // return. Output is written on success alone.
    bool runDriver(const QStringList &arguments, QByteArray *output);

    QString m_driver;
    // Recorded diagnostics by full path, root included. It may be empty in an updating run, when
    // there is nothing to compare with yet.
    QMap<QString, int> m_baseline;
    // Filled in an updating run by the rows whose file g++ takes; otherwise it stays empty and
    // cleanupTestCase() writes nothing.
    QMap<QString, int> m_observed;
    // Class name, then member name, to the number of declarations the driver reported.
    QHash<QString, QHash<QString, int>> m_members;
    // Class name to the number of definitions found. It tells a class that was not found from one
    // that holds no members.
    QHash<QString, int> m_definitions;
    // Set before the driver is started, so a failed run is not repeated for each class. The
    // remaining rows then fail because m_definitions has no entry for them.
    bool m_membersRead = false;
};

// A failure or skip in here keeps the test functions from running, so they can rely on an
// executable driver and a baseline that has been read.
void tst_ModelCorpus::initTestCase()
{
    CORPUS_REQUIRE_TREES();
    VORTANE_REQUIRE_TOOL(QFileInfo(QLatin1String(examplesRoot)).isDir(), "qtbase5-examples");
    m_driver = CorpusSupport::driverPath();
    QVERIFY2(QFileInfo(m_driver).isExecutable(), qPrintable(m_driver));

    // "path<tab>diagnostics" a line.
    QFile baseline(QStringLiteral(MODEL_BASELINE_FILE));
    // The file has to exist even when the counts are recorded anew. An empty one is enough then.
    QVERIFY2(baseline.open(QIODevice::ReadOnly), MODEL_BASELINE_FILE);
    for (const QByteArray &line : baseline.readAll().split('\n')) {
        const QByteArrayList fields = line.split('\t');
        // The empty piece after the last newline has one field and drops out here, as do the "#"
        // lines. A count that is not a number becomes 0, the strictest allowance.
        if (fields.size() == 2 && !line.startsWith('#'))
            m_baseline.insert(QFile::decodeName(fields.at(0)), fields.at(1).toInt());
    }
    // Without this check a baseline that lost its format would show up as one failure per file
    // instead of one at the start.
    QVERIFY(!m_baseline.isEmpty() || TestLib::updatingGoldenFiles());
}

// Runs the driver to its end and hands back its standard output. Both a process that could not be
// run properly and one that ended badly count as test failures, with the problem or the driver's
// own error text as the message.
bool tst_ModelCorpus::runDriver(const QStringList &arguments, QByteArray *output)
{
    QProcess driver;
    QString problem;
    if (!runProcess(driver, m_driver, arguments, 120000, &problem)) {
        // QVERIFY cannot be used here: it expands to a plain return, which a function returning
        // bool does not allow. The failure is therefore recorded by hand and the result tells the
        // caller to stop.
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
        return false;
    }
    const QByteArray errors = driver.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
        QTest::qFail(qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1String(": ")
                                + QString::fromUtf8(errors)),
                     __FILE__, __LINE__);
        return false;
    }
    *output = driver.readAllStandardOutput();
    return true;
}

void tst_ModelCorpus::diagnostics_data()
{
    QTest::addColumn<QString>("path");
    // The row name is the short relative one, handy for running a single row, while the column
    // holds the full path that the driver prints back and the baseline uses as its key.
    for (const char *header : sampleHeaders)
        QTest::newRow(header) << QLatin1String(stdRoot) + '/' + QLatin1String(header);
    for (const char *source : sampleSources)
        QTest::newRow(source) << QLatin1String(examplesRoot) + '/' + QLatin1String(source);
}

// Works in two modes. Normally the count is held against the baseline. In an updating run the
// driver is also asked whether g++ takes the file, and the count is put aside for
// cleanupTestCase() without any comparison.
void tst_ModelCorpus::diagnostics()
{
    QFETCH(QString, path);
    const bool updating = TestLib::updatingGoldenFiles();
    QStringList arguments{QStringLiteral("model")};
    if (updating)
        arguments << QStringLiteral("--compiler");
    QByteArray output;
    if (!runDriver(arguments << path, &output))
        return;
    // Trimming matters for the last field: with the newline left on, "1\n" would not equal "1" in
    // the g++ check below.
    const QByteArrayList fields = output.trimmed().split('\t');
    // A plain run prints path and count, such as "path<tab>3". With --compiler a third field
    // follows, "path<tab>3<tab>1", where 1 says that g++ took the file.
    QCOMPARE(fields.size(), updating ? 3 : 2);
    QCOMPARE(QFile::decodeName(fields.at(0)), path);
    const int diagnostics = fields.at(1).toInt();
    if (updating) {
        // A file that g++ rejects leaves the row before its count is stored, so the old count, if
        // there is one, survives the update.
        QVERIFY2(fields.at(2) == "1", qPrintable(path + QLatin1String(": g++ does not take it")));
        m_observed.insert(path, diagnostics);
        return;
    }
    const auto allowed = m_baseline.constFind(path);
    QVERIFY2(allowed != m_baseline.constEnd(),
             qPrintable(path + QLatin1String(" is not in " MODEL_BASELINE_FILE)));
    // With 4 recorded, 4 and 3 pass and 5 fails.
    QVERIFY2(diagnostics <= allowed.value(),
             qPrintable(QStringLiteral("%1: %2 diagnostics, %3 recorded")
                            .arg(path).arg(diagnostics).arg(allowed.value())));
    // Fewer diagnostics pass but are reported, as the baseline keeps the higher allowance until it
    // is recorded anew.
    if (diagnostics < allowed.value())
        qInfo("%s: %d diagnostics, %d recorded", qPrintable(path), diagnostics, allowed.value());
}

void tst_ModelCorpus::members_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("expected");
    for (const ClassMembers &members : classMembers)
        QTest::newRow(members.name) << QString::fromLatin1(members.name)
                                    << QString::fromLatin1(members.members);
}

// Takes the expected names out of a copy of what the driver found, one after the other. A count
// that differs is noted on the way, and whatever is left in the copy at the end was not expected
// at all.
void tst_ModelCorpus::members()
{
    QFETCH(QString, className);
    QFETCH(QString, expected);
    // The first row to run asks the driver for all classes at once. It does not matter which row
    // that is, so a single row can be run alone.
    if (!m_membersRead) {
        m_membersRead = true;
        // The directory goes away at the end of this block. By then the driver has finished and
        // its output is kept in the two hashes, so later rows do not need the file.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("members.cpp"));
        QVERIFY(TestLib::writeGoldenFile(source, membersSource));
        QStringList arguments{QStringLiteral("members"), source};
        for (const ClassMembers &members : classMembers)
            arguments << QString::fromLatin1(members.name);
        QByteArray output;
        if (!runDriver(arguments, &output))
            return;
        // "class<tab>NAME<tab>definitions" and
        // "member<tab>NAME<tab>member<tab>declarations" lines.
        for (const QByteArray &line : output.split('\n')) {
            // The number of fields and the first word together pick the kind of line. Anything
            // else, such as the empty piece after the last newline, is passed over.
            const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (fields.size() == 3 && fields.at(0) == QLatin1String("class"))
                m_definitions.insert(fields.at(1), fields.at(2).toInt());
            else if (fields.size() == 4 && fields.at(0) == QLatin1String("member"))
                m_members[fields.at(1)].insert(fields.at(2), fields.at(3).toInt());
        }
    }
    // value() gives 0 for a class the driver did not mention, so that case fails here in the same
    // way as a reported count of 0.
    QVERIFY2(m_definitions.value(className) > 0,
             qPrintable(className + QLatin1String(": no definition found")));
    // A copy, because take() below empties it while m_members keeps the driver's result.
    QHash<QString, int> held = m_members.value(className);
    QStringList wrong;
    for (const QString &entry : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('#'), 0, 0);
        // "insert#10" gives the name insert and 10 declarations; "clear" has no "#" and stands for
        // 1.
        const int declared = entry.contains(QLatin1Char('#'))
                                 ? entry.section(QLatin1Char('#'), 1).toInt() : 1;
        // take() returns 0 for a name that is not held, so a missing member and a missing overload
        // go the same way: with at#2 expected and one at found, the message says "at (1 of 2)".
        // Removing the name also keeps it out of the extras.
        const int found = held.take(name);
        if (found != declared)
            wrong << QStringLiteral("%1 (%2 of %3)").arg(name).arg(found).arg(declared);
    }
    // What the header does not declare there, a mem-initializer read as a
    // function, say.
    QStringList extra = held.keys();
    // The order of a QHash's keys is arbitrary; sorting keeps the message the same from run to
    // run.
    extra.sort();
    for (const QString &name : qAsConst(extra))
        wrong << QStringLiteral("%1 (%2, not declared)").arg(name).arg(held.value(name));
    // Checked once after both passes, so one failure names every difference of the class.
    QVERIFY2(wrong.isEmpty(), qPrintable(className + QLatin1String(" holds ")
                                         + wrong.join(QLatin1String(", "))));
}

// Writes the baseline in an updating run. QtTest calls this after the last row, when m_observed is
// complete.
void tst_ModelCorpus::cleanupTestCase()
{
    // An updating run in which no diagnostics row succeeded, for instance one of members() alone,
    // leaves the file as it is.
    if (!TestLib::updatingGoldenFiles() || m_observed.isEmpty())
        return;
    // Lines starting with "#" are skipped by initTestCase(), so this heading does not get in the
    // way of the next run.
    QByteArray text = "# Code-model diagnostics over each sampled file's snapshot, read as a "
                      "C++17 project with Qt (cppfe-corpus model).\n# The counts may only fall; "
                      "to record them anew: "
                      "cd build && VORTANE_UPDATE_EXPECTED=1 ctest -R '^modelcorpus$'\n";
    // Rows not run this time keep their counts.
    QMap<QString, int> counts = m_baseline;
    // insert() replaces the old count, so the new one is taken even when it is higher. The limit
    // on rising counts holds in normal runs, not while recording.
    for (auto it = m_observed.cbegin(); it != m_observed.cend(); ++it)
        counts.insert(it.key(), it.value());
    // A QMap is walked in key order, which keeps the rows sorted by path and the changes between
    // two recordings small.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        text += QFile::encodeName(it.key()) + '\t' + QByteArray::number(it.value()) + '\n';
    QVERIFY2(TestLib::writeGoldenFile(QStringLiteral(MODEL_BASELINE_FILE), text),
             MODEL_BASELINE_FILE);
}

QTEST_GUILESS_MAIN(tst_ModelCorpus)

#include "tst_modelcorpus.moc"
