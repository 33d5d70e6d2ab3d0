/*
 * Checks the MIME definition parser by feeding it small XML texts and comparing what it hands on
 * with written-down expectations. A recording subclass turns callbacks into lines of text, so the
 * order of results is tested along with their content, and a failing parse still shows what was
 * delivered before the error. The later tests go through MimeDefinitions::read() on files instead:
 * large ones must give the same result as one parse of the same bytes in memory, while unusable or
 * entity-laden ones must be refused with a set message. Most test functions get their rows from
 * the function of the same name ending in _data.
 */
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>
#include "../mimetestsupport/mimedescription.h"
#include "../mimetestsupport/mimetestsupport.h"

#include <utils/mimetypes/mimetype.h>
#include <utils/mimetypes/mimetypeparser_p.h>

#include <QtTest>

using namespace Utils;
using namespace Utils::Internal;
using MimeTest::describe;
using MimeTest::describeRule;
using MimeTest::mimeInfo;

// Writes down everything the parser hands on, in order.
class RecordingParser : public MimeTypeParserBase
{
public:
    // One line per callback in the order of arrival. The rows compare the whole list, so an extra,
    // missing or moved callback fails the test.
    QStringList events;
    // Names that mimeTypeExists() reports as defined. It grows with each finished type, and a test
    // may fill it beforehand to make a type count as already known.
    QStringList known;
    // Kept beside the text because comments() needs the type itself to ask for its description.
    QList<MimeType> types;

protected:
    bool mimeTypeExists(const QString &name) override { return known.contains(name); }

    // The pattern is logged as the glob holds it, which can differ from the one in the type: for
    // "*.B" without case sensitivity the glob says "*.b" while the type still lists "*.B".
    bool processGlobPattern(const MimeGlobPattern &glob, QString *) override
    {
        events.append(QString::fromLatin1("glob %1 %2 %3%4")
                          .arg(glob.mimeType(), glob.pattern())
                          .arg(glob.weight())
                          .arg(glob.isCaseSensitive() ? " cs" : ""));
        // The error string stays untouched and success is reported, so a failure seen in errors()
        // comes from the parser and not from this recorder.
        return true;
    }

    // Arrives after the type's globs, parents, aliases and magic, once its element has ended. A
    // type broken off by an error therefore leaves its earlier events in the list but no "type"
    // line.
    bool processMimeType(const MimeType &type, QString *) override
    {
        // Must happen here for a second definition in the same text to be recognised by
        // mimeTypeExists() and skipped.
        known.append(type.name());
        types.append(type);
        // A type without globs joins to nothing, which leaves the trailing space seen in
        // expectations such as "type a/b ".
        events.append(QString::fromLatin1("type %1 %2")
                          .arg(type.name(), type.globPatterns().join(QLatin1Char(','))));
        return true;
    }

    void processParent(const QString &child, const QString &parent) override
    {
        events.append(QString::fromLatin1("parent %1 %2").arg(child, parent));
    }

    // The alias comes first and the real name second, the reverse of processParent(), where the
    // type being defined leads.
    void processAlias(const QString &alias, const QString &name) override
    {
        events.append(QString::fromLatin1("alias %1 %2").arg(alias, name));
    }

    // Writes a whole magic group as one line, with the rules in document order. A group without
    // rules is logged too, as "magic a/b 50 " with nothing after the last space.
    void processMagicMatcher(const MimeMagicRuleMatcher &matcher) override
    {
        QStringList rules;
        for (const MimeMagicRule &rule : matcher.magicRules())
            rules.append(describeRule(rule));
        // The rules are filled in last, so a percent sign within a rule's value cannot be taken
        // for one of the placeholders.
        events.append(QString::fromLatin1("magic %1 %2 %3")
                          .arg(matcher.mimetype())
                          .arg(matcher.priority())
                          .arg(rules.join(QLatin1String(", "))));
    }
};

// Parses xml as the file "test.xml".
static bool parseXml(RecordingParser &parser, const QByteArray &xml, QString *error)
{
    // No file of that name is opened: the bytes are given directly, and the name turns up in the
    // expected errors and warnings.
    return parser.parse(xml, "test.xml", error);
}

class tst_MimeTypeParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void errors_data();
    void errors();
    void comments_data();
    void comments();
    void knownTypeIsSkippedWhole();
    void largeFileReadAsAWhole_data();
    void largeFileReadAsAWhole();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();
    void resourceFile();
};

void tst_MimeTypeParser::parse_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("warning");

    QTest::newRow("mime-type-as-root")
        << QByteArray("<mime-type type=\"a/b\"><glob pattern=\"*.B\"/></mime-type>")
        << QStringList{"glob a/b *.b 50", "type a/b *.B"} << "";
    // A weight that is no number or is 0 falls back to 50. The -1 ends up in an unsigned 32-bit
    // value and becomes 4294967295. Case sensitivity needs the exact word "true": with "True" the
    // pattern *.T is treated as insensitive and lowered to *.t.
    QTest::newRow("glob-weights-and-case")
        << mimeInfo("<mime-type type=\"a/b\">"
                    "<glob pattern=\"*.w1\" weight=\"abc\"/><glob pattern=\"*.w2\" weight=\"0\"/>"
                    "<glob pattern=\"*.w3\" weight=\"30\"/><glob pattern=\"*.w4\" weight=\"-1\"/>"
                    "<glob pattern=\"*.C\" case-sensitive=\"true\"/>"
                    "<glob pattern=\"*.T\" case-sensitive=\"True\"/></mime-type>")
        << QStringList{"glob a/b *.w1 50", "glob a/b *.w2 50", "glob a/b *.w3 30",
                       "glob a/b *.w4 4294967295", "glob a/b *.C 50 cs", "glob a/b *.t 50",
                       "type a/b *.w1,*.w2,*.w3,*.w4,*.C,*.T"}
        << "";
    // Parents and aliases with an empty type are dropped without a warning, and the others keep
    // their order.
    QTest::newRow("parents-and-aliases")
        << mimeInfo("<mime-type type=\"a/b\"><sub-class-of type=\"p/one\"/><sub-class-of type=\"\"/>"
                    "<sub-class-of type=\"p/two\"/><alias type=\"a/alias\"/><alias type=\"\"/>"
                    "</mime-type>")
        << QStringList{"parent a/b p/one", "parent a/b p/two", "alias a/alias a/b", "type a/b "}
        << "";
    // Unknown elements are passed over, but not what they contain: the glob inside
    // expanded-acronym still counts for a/b.
    QTest::newRow("other-elements-ignored")
        << mimeInfo("<mime-type type=\"a/b\"><acronym>AB</acronym>"
                    "<expanded-acronym>A B<glob pattern=\"*.inner\"/></expanded-acronym>"
                    "<generic-icon name=\"text-x-generic\"/><icon name=\"text-x-ab\"/>"
                    "<mime-info/></mime-type>")
        << QStringList{"glob a/b *.inner 50", "type a/b *.inner"} << "";
    // The first definition wins. Nothing of the second is handed on, neither glob nor alias nor
    // magic, and reading goes on normally with a/d.
    QTest::newRow("second-definition-in-same-file")
        << mimeInfo("<mime-type type=\"a/b\"><glob pattern=\"*.one\"/></mime-type>"
                    "<mime-type type=\"a/b\"><glob pattern=\"*.two\"/><alias type=\"a/c\"/>"
                    "<magic><match type=\"string\" value=\"x\" offset=\"0\"/></magic></mime-type>"
                    "<mime-type type=\"a/d\"/>")
        << QStringList{"glob a/b *.one 50", "type a/b *.one", "type a/d "} << "";
    // A single offset stands for a range of one position, so "10" becomes 10:10. Negative starts
    // are accepted, and a group without a priority gets 50.
    QTest::newRow("magic-offsets-and-priority")
        << mimeInfo("<mime-type type=\"a/b\"><magic priority=\"80\">"
                    "<match type=\"string\" value=\"one\" offset=\"10\"/>"
                    "<match type=\"big16\" value=\"0x1234\" offset=\"0:2000\"/></magic>"
                    "<magic><match type=\"byte\" value=\"1\" offset=\"-4:4\"/></magic></mime-type>")
        << QStringList{"magic a/b 80 string one@10:10, big16 0x1234@0:2000",
                       "magic a/b 50 byte 1@-4:4", "type a/b "}
        << "";
    // Square brackets hold the rules nested in the one before them. C and D both belong to B,
    // while E is back at B's level under A, so leaving two levels must restore the right parent
    // each time.
    QTest::newRow("nested-three-levels")
        << mimeInfo("<mime-type type=\"a/b\"><magic>"
                    "<match type=\"string\" value=\"A\" offset=\"0\">"
                    "  <match type=\"string\" value=\"B\" offset=\"1\">"
                    "    <match type=\"string\" value=\"C\" offset=\"2\"/>"
                    "    <match type=\"string\" value=\"D\" offset=\"2\"/>"
                    "  </match>"
                    "  <match type=\"string\" value=\"E\" offset=\"1\"/>"
                    "</match>"
                    "<match type=\"string\" value=\"F\" offset=\"0\"/>"
                    "</magic></mime-type>")
        << QStringList{"magic a/b 50 string A@0:0[string B@1:1[string C@2:2, string D@2:2], "
                       "string E@1:1], string F@0:0",
                       "type a/b "}
        << "";
    // The stray rule is held back until the next magic group ends and then leads that group's
    // rules. The glob is reported first because it is handed on at once.
    QTest::newRow("match-outside-magic-joins-next-group")
        << mimeInfo("<mime-type type=\"a/b\"><match type=\"string\" value=\"early\" offset=\"0\"/>"
                    "<glob pattern=\"*.b\"/>"
                    "<magic><match type=\"string\" value=\"late\" offset=\"0\"/></magic></mime-type>")
        << QStringList{"glob a/b *.b 50", "magic a/b 50 string early@0:0, string late@0:0",
                       "type a/b *.b"}
        << "";
    // C disappears with its unsupported parent B instead of moving up to A, while the sibling D
    // stays. The dropped rule costs a warning, not the parse.
    QTest::newRow("unsupported-match-type-dropped-with-nested")
        << mimeInfo("<mime-type type=\"a/b\"><magic>"
                    "<match type=\"string\" value=\"A\" offset=\"0\">"
                    "  <match type=\"fuzzy\" value=\"B\" offset=\"1\">"
                    "    <match type=\"string\" value=\"C\" offset=\"2\"/>"
                    "  </match>"
                    "  <match type=\"string\" value=\"D\" offset=\"1\"/>"
                    "</match>"
                    "<match type=\"string\" value=\"E\" offset=\"0\"/>"
                    "</magic></mime-type>")
        << QStringList{"magic a/b 50 string A@0:0[string D@1:1], string E@0:0", "type a/b "}
        << "createMagicMatchRule: match type fuzzy is not supported.";
    QTest::newRow("glob-without-pattern-skipped")
        << mimeInfo("<mime-type type=\"a/b\">\n<glob weight=\"60\"/>\n<glob pattern=\"*.b\"/>"
                    "</mime-type>")
        << QStringList{"glob a/b *.b 50", "type a/b *.b"}
        << "test.xml:4: glob without pattern ignored.";
}

void tst_MimeTypeParser::parse()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, events);
    QFETCH(QString, warning);

    // Has to be set up before parsing. It also makes the warning compulsory, since Qt Test fails a
    // function whose announced message never arrives.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    RecordingParser parser;
    QString error;
    QVERIFY2(parseXml(parser, xml, &error), qPrintable(error));
    QCOMPARE(error, QString());
    QCOMPARE(parser.events, events);
}

// The events column holds what was handed on before the error, so each row also fixes how far the
// parser got.
void tst_MimeTypeParser::errors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("unexpected-root") << QByteArray("<foo/>")
                                     << "An error has been encountered at line 1 of test.xml: "
                                        "Unexpected element <foo>:"
                                     << QStringList();
    QTest::newRow("glob-in-mime-info")
        << mimeInfo("<glob pattern=\"*.x\"/>")
        << "An error has been encountered at line 3 of test.xml: Unexpected element <glob>:"
        << QStringList();
    QTest::newRow("empty-magic-then-glob")
        << mimeInfo("<mime-type type=\"a/b\">\n<magic priority=\"50\"/>\n<glob pattern=\"*.x\"/>"
                    "</mime-type>")
        << "An error has been encountered at line 5 of test.xml: Unexpected element <glob>:"
        << QStringList{"magic a/b 50 "};
    // When the empty group is the last element, a/b still completes and the error falls on the
    // start of the next type, so a/c is lost.
    QTest::newRow("empty-magic-then-next-type")
        << mimeInfo("<mime-type type=\"a/b\"><magic/></mime-type>\n<mime-type type=\"a/c\"/>")
        << "An error has been encountered at line 4 of test.xml: Unexpected element <mime-type>:"
        << QStringList{"magic a/b 50 ", "type a/b "};
    QTest::newRow("missing-type")
        << mimeInfo("<mime-type>\n<glob pattern=\"*.x\"/></mime-type>")
        << "An error has been encountered at line 3 of test.xml: Missing 'type'-attribute:"
        << QStringList();
    // The opening tag alone delivers nothing: a/b would be reported at its end tag, which is where
    // the XML stops being well-formed.
    QTest::newRow("malformed")
        << QByteArray("<mime-info><mime-type type=\"a/b\"></mime-info>")
        << "An error has been encountered at line 1 of test.xml: Opening and ending tag mismatch.:"
        << QStringList();
    QTest::newRow("element-in-comment")
        << mimeInfo("<mime-type type=\"a/b\"><comment>C <b>source</b></comment></mime-type>")
        << "An error has been encountered at line 3 of test.xml: Expected character data.:"
        << QStringList();
    // The rule of plain text within a comment holds for every language, even for a description
    // that would not be shown.
    QTest::newRow("element-in-other-language-comment")
        << mimeInfo("<mime-type type=\"a/b\"><comment xml:lang=\"de\">C <b>Quelle</b></comment>"
                    "</mime-type>")
        << "An error has been encountered at line 3 of test.xml: Expected character data.:"
        << QStringList();
    // Errors about attribute values carry neither file name nor line, unlike those about the
    // structure. The group itself is not reported.
    QTest::newRow("priority-not-a-number")
        << mimeInfo("<mime-type type=\"a/b\"><magic priority=\"high\"/></mime-type>")
        << "Not a number 'high'." << QStringList();
    // A missing offset is read as an empty string, which then fails as a number, hence the empty
    // quotes.
    QTest::newRow("missing-offset")
        << mimeInfo("<mime-type type=\"a/b\"><magic><match type=\"string\" value=\"x\"/></magic>"
                    "</mime-type>")
        << "Not a number ''." << QStringList();
    // Both ends of a range are converted separately, so the message quotes "end" and not the whole
    // "0:end".
    QTest::newRow("offset-end-not-a-number")
        << mimeInfo("<mime-type type=\"a/b\"><magic>"
                    "<match type=\"string\" value=\"x\" offset=\"0:end\"/></magic></mime-type>")
        << "Not a number 'end'." << QStringList();
    QTest::newRow("bad-mask")
        << mimeInfo("<mime-type type=\"a/b\"><magic>"
                    "<match type=\"string\" value=\"x\" offset=\"0\" mask=\"ff\"/></magic></mime-type>")
        << "Invalid magic rule mask \"ff\"" << QStringList();
    // 0x1ff is 511, more than the 255 that fits into a byte.
    QTest::newRow("number-out-of-range")
        << mimeInfo("<mime-type type=\"a/b\"><magic>"
                    "<match type=\"byte\" value=\"0x1ff\" offset=\"0\"/></magic></mime-type>")
        << "Invalid magic rule value \"0x1ff\"" << QStringList();
    // Matching such rules once overflowed the stack.
    for (const int depth : {65, 200000}) {
        QByteArray nested = "<mime-type type=\"a/b\"><magic>\n";
        for (int i = 0; i < depth; ++i)
            nested += "<match type=\"string\" value=\"x\" offset=\"0\">";
        for (int i = 0; i < depth; ++i)
            nested += "</match>";
        nested += "</magic></mime-type>";
        QTest::newRow(qPrintable(QString("matches-nested-%1-deep").arg(depth)))
            << mimeInfo(nested)
            << "An error has been encountered at line 4 of test.xml: "
               "Match rules nested deeper than 64 levels:"
            << QStringList();
    }
    // a/done arrives complete. Of a/broken all parts before the bad priority arrive, but not the
    // type itself, and a/after is never reached. Callers thus see parts of a type that has no
    // "type" line.
    QTest::newRow("keeps-what-came-before")
        << mimeInfo("<mime-type type=\"a/done\"><glob pattern=\"*.done\"/>"
                    "<magic><match type=\"string\" value=\"D\" offset=\"0\"/></magic></mime-type>"
                    "<mime-type type=\"a/broken\"><glob pattern=\"*.broken\"/>"
                    "<sub-class-of type=\"p/q\"/><alias type=\"a/alias\"/>"
                    "<magic><match type=\"string\" value=\"B\" offset=\"0\"/></magic>"
                    "<magic priority=\"x\"/></mime-type><mime-type type=\"a/after\"/>")
        << "Not a number 'x'."
        << QStringList{"glob a/done *.done 50", "magic a/done 50 string D@0:0", "type a/done *.done",
                       "glob a/broken *.broken 50", "parent a/broken p/q",
                       "alias a/alias a/broken", "magic a/broken 50 string B@0:0"};
}

// The result, the message and the partial events are all checked, as a failed parse does not take
// back earlier callbacks.
void tst_MimeTypeParser::errors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    QFETCH(QStringList, events);

    RecordingParser parser;
    QString message;
    QVERIFY(!parseXml(parser, xml, &message));
    QCOMPARE(message, error);
    QCOMPARE(parser.events, events);
}

// Run in the "C" locale (see CMakeLists.txt), where the en_US description shows.
void tst_MimeTypeParser::comments_data()
{
    QTest::addColumn<QByteArray>("comments");
    QTest::addColumn<QString>("comment");

    QTest::newRow("without-language-is-en_US") << QByteArray("<comment>Source</comment>")
                                               << "Source";
    QTest::newRow("other-language-kept-apart")
        << QByteArray("<comment xml:lang=\"de\">Quelltext</comment><comment>Source</comment>")
        << "Source";
    // With no description for the current language, comment() falls back to the name of the type.
    QTest::newRow("only-other-language") << QByteArray("<comment xml:lang=\"de\">Quelltext</comment>")
                                         << "a/b";
    QTest::newRow("empty-language-is-en_US")
        << QByteArray("<comment xml:lang=\"\">Source</comment>") << "Source";
    // No language and en_US share one entry, so the second text overwrites the first.
    QTest::newRow("later-replaces-earlier")
        << QByteArray("<comment>First</comment><comment xml:lang=\"en_US\">Second</comment>")
        << "Second";
}

void tst_MimeTypeParser::comments()
{
    QFETCH(QByteArray, comments);
    QFETCH(QString, comment);

    const QByteArray xml = mimeInfo("<mime-type type=\"a/b\">" + comments + "</mime-type>");
    RecordingParser parser;
    QString error;
    QVERIFY2(parseXml(parser, xml, &error), qPrintable(error));
    // Stops the test before first() is called on a list that may be empty.
    QCOMPARE(parser.types.size(), 1);
    QCOMPARE(parser.types.first().comment(), comment);
}

// Globs, parent, alias and magic would each leave an event, so the single remaining "type a/b "
// proves that the known type is skipped with all its content and that the next one is still read.
void tst_MimeTypeParser::knownTypeIsSkippedWhole()
{
    const QByteArray xml = mimeInfo("<mime-type type=\"text/x-csrc\"><glob pattern=\"*.c\"/>"
                              "<sub-class-of type=\"text/plain\"/><alias type=\"text/x-c\"/>"
                              "<magic><match type=\"string\" value=\"x\" offset=\"0\"/></magic>"
                              "<comment>C</comment></mime-type>"
                              "<mime-type type=\"a/b\"/>");
    RecordingParser parser;
    // Must be filled before parsing, because the parser asks mimeTypeExists() while it reads.
    parser.known.append("text/x-csrc");
    QString error;
    QVERIFY2(parseXml(parser, xml, &error), qPrintable(error));
    QCOMPARE(parser.events, QStringList{"type a/b "});
}

// A Qt message handler is a plain function without a context pointer, so the texts are collected
// in a static list that the test clears before each reading.
static QStringList recordedWarnings;

// Messages of other kinds are swallowed while this handler is installed.
static void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        recordedWarnings.append(message);
}

// Builds count types of seven lines each, numbered from first: filler(3, 2) gives x/t3 and x/t4
// with the globs *.t3 and *.t4. Overlapping number ranges are how the callers produce repeated
// definitions. Each type starts on a line of its own, indented by two spaces, which cutOnlyAt()
// relies on.
static QByteArray filler(int first, int count)
{
    QByteArray result;
    for (int i = first; i < first + count; ++i) {
        const QByteArray n = QByteArray::number(i);
        result += "  <mime-type type=\"x/t" + n + "\">\n"
                  "    <comment>Type " + n + "</comment>\n"
                  "    <comment xml:lang=\"de\">Typ " + n + "</comment>\n"
                  "    <glob pattern=\"*.t" + n + "\" weight=\"60\"/>\n"
                  "    <sub-class-of type=\"text/plain\"/>\n"
                  "    <magic priority=\"40\"><match type=\"string\" value=\"T" + n
                  + "\" offset=\"0\"/></magic>\n"
                  "  </mime-type>\n";
    }
    return result;
}

void tst_MimeTypeParser::largeFileReadAsAWhole_data()
{
    QTest::addColumn<QByteArray>("xml");

    // Several megabytes, so that a read may cut the file apart.
    const int types = 12000;
    // The entity is declared here at the top but used throughout the "entity and warnings" text,
    // far from its declaration.
    const QByteArray header = "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE mime-info [\n<!ENTITY ext \"*.entity\">\n]>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    const QByteArray footer = "</mime-info>\n";
    QTest::newRow("plain") << header + filler(0, types) + footer;

    // Each eighth is followed by five types it already contained. Part 1 adds numbers 1500 to 2999
    // and then 1510 to 1514 again.
    QByteArray again;
    for (int part = 0; part < 8; ++part)
        again += filler(part * types / 8, types / 8) + filler(part * types / 8 + 10, 5);
    QTest::newRow("types defined again") << header + again + footer;

    // The live types run from 0 to 11999 as before. Those within comments are numbered from
    // 100000, so one that slips through stands out, and their lines look just like the start of a
    // real type.
    QByteArray commented;
    for (int part = 0; part < 400; ++part) {
        commented += filler(part * 30, 30) + "<!-- the next ones are off\n"
                     + filler(100000 + part * 20, 20) + "-->\n";
    }
    QTest::newRow("types in comments") << header + commented + footer;

    // Each added type has a glob without a pattern and a match of an unsupported kind, so warnings
    // are spread over the whole length and their line numbers get compared.
    QByteArray special;
    for (int part = 0; part < 400; ++part) {
        special += filler(part * 30, 30) + "  <mime-type type=\"x/e" + QByteArray::number(part)
                   + "\"><glob pattern=\"&ext;\"/><glob/>\n"
                     "    <magic><match type=\"unknown\" value=\"x\" offset=\"0\"/></magic>"
                     "</mime-type>\n";
    }
    QTest::newRow("entity and warnings") << header + special + footer;

    // The glob after an empty magic group is an error, as in errors_data(). The 50 types behind it
    // would show up if reading went on past the error.
    QTest::newRow("broken near the end")
        << header + filler(0, types) + "  <mime-type type=\"x/broken\"><glob pattern=\"*.b\"/>"
           "<magic/><glob pattern=\"*.lost\"/></mime-type>\n" + filler(types, 50) + footer;
    // Without the footer the root element is never closed, so the error comes at the very end of
    // the text.
    QTest::newRow("unterminated") << header + filler(0, types);

    // Where only one line starts a type, the file is cut there alone, so
    // what comes before that line ends the first piece.
    const auto cutOnlyAt = [&](const QByteArray &before, const QByteArray &at) {
        QByteArray uncut = filler(0, types / 2);
        // An empty XML comment before the tag leaves the meaning unchanged but keeps the line from
        // starting with the type. The search text includes the two spaces that filler() writes; if
        // they differed, nothing would be replaced and the file could be cut elsewhere.
        uncut.replace("  <mime-type", "  <!----><mime-type");
        QByteArray rest = filler(types / 2, types / 2);
        rest.replace("  <mime-type", "  <!----><mime-type");
        return header + uncut + before + "\n" + at + "\n" + rest + footer;
    };
    // As in "empty-magic-then-next-type", the start of x/after is affected by the group before it,
    // so that state has to survive the cut.
    QTest::newRow("type after an empty magic group")
        << cutOnlyAt("<!----><mime-type type=\"x/empty\"><magic priority=\"5\"/></mime-type>",
                     "<mime-type type=\"x/after\"/>");
    QTest::newRow("element between types")
        << cutOnlyAt("<!----><comment>Carried over</comment>", "<mime-type type=\"x/after\"/>");
    // A rule outside a group waits for the next magic group, and here that group lies beyond the
    // cut, in another type.
    QTest::newRow("match outside a magic group")
        << cutOnlyAt("<!----><mime-type type=\"x/m\"><match type=\"string\" value=\"M\" "
                     "offset=\"0\"/></mime-type>",
                     "<mime-type type=\"x/after\"><magic><match type=\"string\" value=\"A\" "
                     "offset=\"0\"/></magic></mime-type>");
    // x/t1 is among the 6000 types before the cut, so the text from this line on does not tell by
    // itself that the name is already taken.
    QTest::newRow("type of an earlier piece started again around another")
        << cutOnlyAt("", "<mime-type type=\"x/t1\"><mime-type type=\"x/inner\">"
                         "<glob pattern=\"*.inner\"/></mime-type></mime-type>");
    QTest::newRow("type of an earlier piece defined again with a warning")
        << cutOnlyAt("", "<mime-type type=\"x/t1\"><glob/></mime-type>");

    // Added where the system has this file and it can be opened; elsewhere the row is simply
    // absent.
    QFile shared("/usr/share/mime/packages/freedesktop.org.xml");
    if (shared.open(QIODevice::ReadOnly))
        QTest::newRow("shared database") << shared.readAll();
}

// However a large file is read, the definitions, the error and the warnings
// with their lines are those of one reading from its start to its end.
void tst_MimeTypeParser::largeFileReadAsAWhole()
{
    QFETCH(QByteArray, xml);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both readings use this name, so that their messages can be compared word for word.
    const QString fileName = MimeTest::writeFile(dir.filePath("large.xml"), xml);

    MimeDefinitions whole;
    MimeDefinitionsParser parser(whole);
    recordedWarnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // The reference reading: the bytes are parsed in one go, and the outcome is stored by hand in
    // the fields that read() returns filled in.
    whole.ok = parser.parse(xml, fileName, &whole.errorMessage);
    // Copied before the list is cleared, so that the second reading starts with no warnings of the
    // first.
    const QStringList wholeWarnings = recordedWarnings;
    recordedWarnings.clear();
    const MimeDefinitions read = MimeDefinitions::read(fileName);
    // Restored before the comparison, so that what Qt Test and later tests print is not caught by
    // the recording handler.
    qInstallMessageHandler(previous);

    QCOMPARE(describe(read, recordedWarnings), describe(whole, wholeWarnings));
}

void tst_MimeTypeParser::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Definition files are looked for in every data folder, the user's among them.
void tst_MimeTypeParser::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("hostile.xml");
    // Taken from the class itself, so the test files follow the limit if it is changed.
    const qint64 limit = MimeDefinitions::maxFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, fileName, limit);
    QVERIFY(hostile->ok());

    const MimeDefinitions read = MimeDefinitions::read(fileName);
    QVERIFY(!read.ok);
    QVERIFY(read.definitions.empty());
    // For a growing file the exact wording is left open and some message is enough; the other
    // kinds must give the expected refusal.
    if (kind != TestLib::HostileFile::Growing)
        QCOMPARE(read.errorMessage, TestLib::hostileFileRefusal(kind, fileName, limit));
    else
        QVERIFY(!read.errorMessage.isEmpty());
}

void tst_MimeTypeParser::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

// The number of references decides which outcome is right: a refusal that leaves no definitions,
// or one type whose comment holds the fully expanded text.
void tst_MimeTypeParser::entityReferences()
{
    QFETCH(int, references);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("entities.xml");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TestLib::referringDocument(
        "mime-info",
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
        "<mime-type type=\"text/x-entities\"><comment>",
        references, "</comment></mime-type></mime-info>\n"));
    // Writes out what QFile still buffers; otherwise read() could see an incomplete file.
    file.close();

    const MimeDefinitions read = MimeDefinitions::read(fileName);
    if (TestLib::entityReferencesRefused(references)) {
        QVERIFY(!read.ok);
        QVERIFY(read.definitions.empty());
        QCOMPARE(read.errorMessage, TestLib::entityReferencesRefusal(fileName));
        return;
    }
    QVERIFY2(read.ok, qPrintable(read.errorMessage));
    QCOMPARE(read.definitions.size(), size_t(1));
    // Every reference must be expanded exactly once: three of them give the entity's text three
    // times in a row.
    QCOMPARE(read.definitions.front().type.comment(),
             TestLib::referredEntityText().repeated(references));
}

// The program's own definitions are compiled in; they are no file to check.
void tst_MimeTypeParser::resourceFile()
{
    // Registers the compiled-in data explicitly. Resources in a static library may otherwise be
    // left out by the linker, and the ":/" path would not be found.
    Q_INIT_RESOURCE(utils_mimetypes);
    const MimeDefinitions read = MimeDefinitions::read(":/utils/mimetypes/freedesktop.org.xml");
    QVERIFY2(read.ok, qPrintable(read.errorMessage));
    // A lower bound instead of an exact number, so that definitions can be added without touching
    // the test.
    QVERIFY(read.definitions.size() > 100);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include below it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_MimeTypeParser)

#include "tst_mimetypeparser.moc"
