/*
 * Checks how an ExternalTool is read from XML, written to a file and compared. Most tests pass a
 * small document to fromXml and look at either the fields or the exact error text; the round trips
 * save a tool, read it back and rely on its equality operator, which equality checks field by
 * field. The remaining tests cover copying, failing saves, and files that are refused for their
 * kind, size or number of entity references. All files are made in one temporary folder shared by
 * the tests, and the readers return a raw pointer that each test takes over in a unique_ptr.
 */
#include <testlib/entityreferences.h>
#include <testlib/hostilefiles.h>
#include <testlib/oddxmlcharacters.h>

#include <core/externaltool.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Core::Internal::ExternalTool;

class tst_ExternalTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readErrors_data();
    void readErrors();
    void readFields();
    void executableValues_data();
    void executableValues();
    void localizedTexts_data();
    void localizedTexts();
    void roundTrip();
    void orderZeroIsWritten();
    void roundTripOddCharacters_data();
    void roundTripOddCharacters();
    void saveFailures();
    void copyKeepsPresetLink();
    void equality_data();
    void equality();
    void hostileFile_data();
    void hostileFile();
    void entityReferences_data();
    void entityReferences();

private:
    QTemporaryDir m_dir;
};

// Wraps the body in a root element and takes the end tag's name from the text before the first
// blank in root. For example, the root text tool id="t" is closed by </tool>, and a root without a
// blank is used whole.
static QByteArray toolXml(const QByteArray &body, const QByteArray &root = "externaltool id=\"t\"")
{
    const QByteArray name = root.left(root.indexOf(' ') < 0 ? root.size() : root.indexOf(' '));
    return "<?xml version=\"1.0\"?>\n<" + root + ">" + body + "</" + name + ">\n";
}

void tst_ExternalTool::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

void tst_ExternalTool::readErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error");

    // Without any element there is no id either, and the id is what gets reported.
    QTest::newRow("empty") << QByteArray()
                           << "Missing or empty id attribute for <externaltool>";
    // The id is checked before the element name: this wrong root is reported for its missing id,
    // and only the next row, which has one, gets the error about the name.
    QTest::newRow("other-root-without-id") << toolXml("", "tool")
                                           << "Missing or empty id attribute for <externaltool>";
    QTest::newRow("other-root-with-id") << toolXml("", "tool id=\"t\"")
                                        << "Missing start element <externaltool>";
    QTest::newRow("empty-id") << toolXml("", "externaltool id=\"\"")
                              << "Missing or empty id attribute for <externaltool>";
    QTest::newRow("second-order") << toolXml("<order>1</order><order>2</order>")
                                  << "only one <order> element allowed";
    // An order of 0 counts as given, so "already set" cannot be told from the number being
    // non-zero.
    QTest::newRow("second-order-after-zero") << toolXml("<order>0</order><order>1</order>")
                                             << "only one <order> element allowed";
    QTest::newRow("negative-order") << toolXml("<order>-1</order>")
                                    << "<order> element requires non-negative integer value";
    QTest::newRow("text-order") << toolXml("<order>x</order>")
                                << "<order> element requires non-negative integer value";
    QTest::newRow("second-arguments")
            << toolXml("<executable><arguments>a</arguments><arguments>b</arguments></executable>")
            << "only one <arguments> element allowed";
    // Limits apply to the whole tool, not to one executable element, because all of these elements
    // fill the same fields.
    QTest::newRow("second-input-across-executables")
            << toolXml("<executable><input>a</input></executable>"
                       "<executable><input>b</input></executable>")
            << "only one <input> element allowed";
    QTest::newRow("second-workingdirectory")
            << toolXml("<executable><workingdirectory>a</workingdirectory>"
                       "<workingdirectory>b</workingdirectory></executable>")
            << "only one <workingdirectory> element allowed";
    // An empty environment element counts as the first one. This differs from arguments, where
    // readFields has an empty element followed by a filled one and both are accepted.
    QTest::newRow("second-empty-environment")
            << toolXml("<executable><environment/><environment>A=1</environment></executable>")
            << "only one <environment> element allowed";
    QTest::newRow("bad-output") << toolXml("<executable output=\"pane\"/>")
                                << "Allowed values for output attribute are "
                                   "'showinpane','replaceselection','ignore'";
    // An attribute that is present but empty is refused, not treated as absent. The message is the
    // same one that the output attribute gives.
    QTest::newRow("bad-error-names-output") << toolXml("<executable error=\"\"/>")
                                            << "Allowed values for output attribute are "
                                               "'showinpane','replaceselection','ignore'";
    // Only the four listed words are accepted, so a numeric truth value is an error.
    QTest::newRow("bad-modifiesdocument") << toolXml("<executable modifiesdocument=\"1\"/>")
                                          << "Allowed values for modifiesdocument attribute "
                                             "are 'yes','true','no','false'";
    QTest::newRow("unknown-subelement") << toolXml("<executable><exe/></executable>")
                                        << "Unknown element <exe> as subelement of <executable>";
    QTest::newRow("unknown-element") << toolXml("<name/>") << "Unknown element <name>";
}

void tst_ExternalTool::readErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    QString message;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(xml, &message));
    // On an error the result is null and the message is set; no partly filled tool is returned.
    QVERIFY(!tool);
    QCOMPARE(message, error);
}

void tst_ExternalTool::readFields()
{
    QString error;
    // The body packs several edge cases together: a comment is skipped, an empty path stays in the
    // list as an empty string, and an empty arguments element does not block the later one. The
    // environment is split at the plain semicolons before percent-decoding, so %3B=%3D is one item
    // that decodes to ";==", a variable named ";" with the value "=".
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(toolXml(
        "<!-- ignored --><description>Desc</description><displayname>Name</displayname>"
        "<category>Cat</category><order>3</order>"
        "<executable output=\"replaceselection\" error=\"ignore\" modifiesdocument=\"true\">"
        "<path>one</path><path></path><arguments></arguments><arguments>-x</arguments>"
        "<input>in</input><workingdirectory>/tmp</workingdirectory>"
        "<environment>A=1;B;%3B=%3D</environment></executable>"), &error));
    QVERIFY2(tool, qPrintable(error));
    QCOMPARE(tool->id(), QString("t"));
    QCOMPARE(tool->description(), QString("Desc"));
    QCOMPARE(tool->displayName(), QString("Name"));
    QCOMPARE(tool->category(), QString("Cat"));
    QCOMPARE(tool->order(), 3);
    QCOMPARE(tool->executables(), QStringList({"one", ""}));
    QCOMPARE(tool->arguments(), QString("-x"));
    QCOMPARE(tool->input(), QString("in"));
    QCOMPARE(tool->workingDirectory(), QString("/tmp"));
    QCOMPARE(tool->outputHandling(), ExternalTool::ReplaceSelection);
    QCOMPARE(tool->errorHandling(), ExternalTool::Ignore);
    QVERIFY(tool->modifiesDocument());
    // B has no equals sign, so it stands for a variable to unset and is listed as its bare name.
    QCOMPARE(Utils::EnvironmentItem::toStringList(tool->environment()),
             QStringList({"A=1", "B", ";=="}));
    // The tool was parsed from bytes, so there is no file to name.
    QVERIFY(tool->fileName().isEmpty());
}

void tst_ExternalTool::executableValues_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("modifiesDocument");
    QTest::addColumn<QStringList>("environment");

    QTest::newRow("modifies-yes") << QByteArray("<executable modifiesdocument=\"yes\"/>")
                                  << true << QStringList();
    // The attribute of a later executable overrides the earlier one, in either spelling of the
    // values.
    QTest::newRow("modifies-false-after-true")
            << QByteArray("<executable modifiesdocument=\"true\"/>"
                          "<executable modifiesdocument=\"false\"/>")
            << false << QStringList();
    QTest::newRow("modifies-no-after-yes")
            << QByteArray("<executable modifiesdocument=\"yes\"/>"
                          "<executable modifiesdocument=\"no\"/>")
            << false << QStringList();
    // Hand-written files carry characters that were never percent-encoded.
    QTest::newRow("environment-plain-non-ascii")
            << QByteArray("<executable><environment>LANG=caf\xc3\xa9;"
                          "\xe2\x82\xac=%E2%82%AC</environment></executable>")
            << false << QStringList({QString::fromUtf8("LANG=caf\xc3\xa9"),
                                     QString::fromUtf8("\xe2\x82\xac=\xe2\x82\xac")});
    // An empty element gives a list with one empty item, not an empty list. A tool without an
    // environment must therefore be saved without the element, or it would not compare equal when
    // read back.
    QTest::newRow("environment-empty") << QByteArray("<executable><environment/></executable>")
                                       << false << QStringList({""});
}

void tst_ExternalTool::executableValues()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, modifiesDocument);
    QFETCH(QStringList, environment);
    QString error;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(toolXml(body), &error));
    QVERIFY2(tool, qPrintable(error));
    QCOMPARE(tool->modifiesDocument(), modifiesDocument);
    QCOMPARE(Utils::EnvironmentItem::toStringList(tool->environment()), environment);
}

void tst_ExternalTool::localizedTexts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("displayName");

    // The variants are ordered so that the best match for de_DE.UTF-8 is neither first nor last.
    // Neither taking the first match nor letting the last one win would pass.
    const QByteArray all = "<displayname xml:lang=\"de\">de</displayname>"
                           "<displayname xml:lang=\"de_DE.UTF-8\">full</displayname>"
                           "<displayname xml:lang=\"de_DE\">territory</displayname>";
    QTest::newRow("full-name-wins") << all << "de_DE.UTF-8" << "full";
    // The variant with the encoding is more specific than the requested locale and does not match
    // it, so the territory wins over the plain language.
    QTest::newRow("territory-over-language") << all << "de_DE" << "territory";
    // A locale without a territory matches neither of the two longer variants.
    QTest::newRow("language-only") << all << "de" << "de";
    // The better match comes first here, and the weaker one after it must not replace it. It also
    // shows that de_DE matches a locale that carries an encoding.
    QTest::newRow("territory-over-language-reversed")
            << QByteArray("<displayname xml:lang=\"de_DE\">territory</displayname>"
                          "<displayname xml:lang=\"de\">de</displayname>")
            << "de_DE.UTF-8" << "territory";
    // A text without a language serves until a matching variant turns up, even if that matches by
    // language alone.
    QTest::newRow("variant-replaces-plain")
            << QByteArray("<displayname>plain</displayname>"
                          "<displayname xml:lang=\"de\">de</displayname>")
            << "de_DE" << "de";
    // Between equally good matches the earlier one stays.
    QTest::newRow("same-language-first-wins")
            << QByteArray("<displayname xml:lang=\"de\">first</displayname>"
                          "<displayname xml:lang=\"de\">second</displayname>")
            << "de" << "first";
    // The foreign text is ignored and the empty one does not take the place, so the first
    // non-empty text without a language is used and the second is dropped.
    QTest::newRow("other-language-skipped")
            << QByteArray("<displayname xml:lang=\"fr\">fr</displayname>"
                          "<displayname></displayname><displayname>plain</displayname>"
                          "<displayname>second</displayname>")
            << "de_DE" << "plain";
}

void tst_ExternalTool::localizedTexts()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, locale);
    QFETCH(QString, displayName);
    QString error;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(toolXml(body), &error, locale));
    QVERIFY2(tool, qPrintable(error));
    QCOMPARE(tool->displayName(), displayName);
}

// Fills a tool with values that need escaping, saves it and expects an equal tool back. The bytes
// are then checked too, since reading and writing could share a mistake that a round trip alone
// would not show.
void tst_ExternalTool::roundTrip()
{
    ExternalTool tool;
    tool.setId("round");
    tool.setDisplayName("Zähler");
    tool.setCategory("Text");
    tool.setExecutables({"printf", "%{Env:HOME}/bin/printf"});
    tool.setArguments("'<%s>\\n' x");
    tool.setInput("line <one>\n");
    tool.setWorkingDirectory("/tmp");
    // An unset variable differs from one with an empty value, and both are in the list below to
    // prove that they stay apart in the file.
    Utils::EnvironmentItem unset("GONE");
    unset.unset = true;
    tool.setEnvironment({{"A;B", "x=y; z"}, {"Ünï", "wert ß"}, unset, {"EMPTY", ""}});
    tool.setOutputHandling(ExternalTool::Ignore);
    tool.setErrorHandling(ExternalTool::ReplaceSelection);
    tool.setModifiesDocument(true);
    tool.setFileName(m_dir.filePath("round.xml"));

    QString error;
    QVERIFY2(tool.save(&error), qPrintable(error));
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(tool.fileName(), &error));
    QVERIFY2(read, qPrintable(error));
    // Equality includes the file name, so this also requires fromFile to record the path it has
    // read.
    QVERIFY(*read == tool);

    QFile file(tool.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("<executable output=\"ignore\" error=\"replaceselection\" "
                           "modifiesdocument=\"yes\">"));
    // Each item is joined as name=value and then percent-encoded as a whole, so a bare semicolon
    // can only be a separator. The name "A;B" with the value "x=y; z" becomes
    // A%3BB%3Dx%3Dy%3B%20z, which splits at the first decoded equals sign. GONE has no %3D because
    // it is unset; EMPTY ends with one because its value is empty.
    QVERIFY(bytes.contains("<environment>A%3BB%3Dx%3Dy%3B%20z;%C3%9Cn%C3%AF%3Dwert%20%C3%9F;"
                           "GONE;EMPTY%3D</environment>"));
    // The order was never given, so no element for it may appear; writing a default would turn
    // "not given" into a number.
    QVERIFY(!bytes.contains("<order>"));

    // Without executables there is no path element, and an empty list comes back.
    tool.setExecutables({});
    tool.setEnvironment({});
    QVERIFY(tool.save(&error));
    read.reset(ExternalTool::fromFile(tool.fileName(), &error));
    QVERIFY2(read, qPrintable(error));
    QVERIFY(read->executables().isEmpty());
    // Both lists have to come back empty, not with one empty entry each.
    QVERIFY(*read == tool);
}

// The number 0 is a valid order and must be saved like any other. A test for a non-zero value in
// save would drop the element, and the tool read back would have no order.
void tst_ExternalTool::orderZeroIsWritten()
{
    QString error;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromXml(toolXml("<order>0</order>"), &error));
    QVERIFY2(tool, qPrintable(error));
    QCOMPARE(tool->order(), 0);
    tool->setFileName(m_dir.filePath("order.xml"));
    QVERIFY2(tool->save(&error), qPrintable(error));
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(tool->fileName(), &error));
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->order(), 0);
    // Equality tells an order of 0 from a missing one, so this fails if the element was left out,
    // whatever order() returns in that case.
    QVERIFY(*read == *tool);
}

void tst_ExternalTool::roundTripOddCharacters_data()
{
    TestLib::addOddXmlCharacterRows(QStringLiteral("x\r\ny\r"));
}

// User text that XML cannot hold must not make the saved tool unreadable.
void tst_ExternalTool::roundTripOddCharacters()
{
    // The text read back can differ from the text saved, as some characters have no form in XML;
    // each row gives both.
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    // Each field gets its own leading letter, so a value that ends up in the wrong field is
    // noticed. The second executable shows that odd text in the first one does not disturb the
    // list.
    const auto fill = [](ExternalTool &tool, const QString &text) {
        tool.setId("id" + text);
        tool.setDescription("d" + text);
        tool.setDisplayName("n" + text);
        tool.setCategory("c" + text);
        tool.setExecutables({"e" + text, "f"});
        tool.setArguments("a" + text);
        tool.setInput("i" + text);
        tool.setWorkingDirectory("w" + text);
    };
    ExternalTool tool;
    fill(tool, text);
    tool.setFileName(m_dir.filePath("odd.xml"));
    QString error;
    QVERIFY2(tool.save(&error), qPrintable(error));
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(tool.fileName(), &error));
    QVERIFY2(read, qPrintable(error));
    // Filled in the same way from the text that should come back, which makes it the reference for
    // the whole tool.
    ExternalTool expected;
    fill(expected, readBack);
    // The file name is part of the comparison, so the reference needs it as well.
    expected.setFileName(tool.fileName());
    // Single fields are compared first because a failure there prints both texts, while the
    // equality check at the end covers the rest but only says that something differs.
    QCOMPARE(read->id(), expected.id());
    QCOMPARE(read->description(), expected.description());
    QCOMPARE(read->input(), expected.input());
    QVERIFY(*read == expected);
}

void tst_ExternalTool::saveFailures()
{
    ExternalTool tool;
    tool.setId("x");
    QString error = "untouched";
    // Without a file name save fails and leaves the error string as it was, so a caller cannot
    // count on a message in this case.
    QVERIFY(!tool.save(&error));
    QCOMPARE(error, QString("untouched"));

    tool.setFileName(m_dir.filePath("missing/folder/x.xml"));
    // The folder is not created by save, and this failure does come with a message.
    QVERIFY(!tool.save(&error));
    QVERIFY(error != "untouched" && !error.isEmpty());

    error.clear();
    std::unique_ptr<ExternalTool> read(ExternalTool::fromFile(m_dir.filePath("nothing.xml"),
                                                              &error));
    QVERIFY(!read);
    QVERIFY(error.startsWith("Cannot open"));
}

void tst_ExternalTool::copyKeepsPresetLink()
{
    ExternalTool tool;
    tool.setId("a");
    tool.setFileName("/somewhere/a.xml");
    // The preset is a separate copy owned by the shared pointer, as the tool itself lives on the
    // stack.
    QSharedPointer<ExternalTool> preset(new ExternalTool(&tool));
    tool.setPreset(preset);

    ExternalTool copy;
    copy = tool;
    // Assignment copies the link, so both tools share one preset object.
    QCOMPARE(copy.preset(), preset);
    QCOMPARE(copy.fileName(), tool.fileName());
    QVERIFY(copy == tool);
    copy.setPreset({});
    // The preset is not part of equality: the copy has lost its link and still equals the tool.
    // The change of the arguments below does count.
    QVERIFY(copy == tool);
    copy.setArguments("x");
    QVERIFY(copy != tool);
}

void tst_ExternalTool::equality_data()
{
    QTest::addColumn<int>("field");
    // The bound matches cases 0 to 14 of the switch in equality. A newly compared field needs a
    // case there and a higher bound here; a number without a case leaves the tools equal, and that
    // row fails.
    for (int field = 0; field < 15; ++field)
        QTest::newRow(qPrintable(QString("field-%1").arg(field))) << field;
}

// Each compared field alone makes two tools differ.
void tst_ExternalTool::equality()
{
    QFETCH(int, field);
    ExternalTool a;
    // The tools start with one variable, so that cases 9 and 10 can change only its value or only
    // its unset flag.
    a.setEnvironment({{"A", "1"}});
    ExternalTool b(&a);
    QVERIFY(a == b);
    // Same name and value as in the first tool, so the flag alone has to make the difference.
    Utils::EnvironmentItem unsetA("A", "1");
    unsetA.unset = true;
    std::unique_ptr<ExternalTool> ordered;
    switch (field) {
    case 0: b.setId("x"); break;
    case 1: b.setDescription("x"); break;
    case 2: b.setDisplayName("x"); break;
    case 3: b.setCategory("x"); break;
    case 4:
        // No setter for the order: it comes from a file only.
        b.setId("t");
        // A parsed tool has the id "t" and no environment, so both are matched up until it equals
        // the other tool. That proves that the difference found below comes from the order alone.
        ordered.reset(ExternalTool::fromXml(toolXml("")));
        QVERIFY(ordered);
        ordered->setEnvironment(a.environment());
        QVERIFY(*ordered == b);
        // The same document with an order of 0 must differ from the one without an order, so "not
        // given" is not the same as 0.
        ordered.reset(ExternalTool::fromXml(toolXml("<order>0</order>")));
        QVERIFY(ordered);
        ordered->setEnvironment(a.environment());
        QVERIFY(!(*ordered == b));
        QVERIFY(!(b == *ordered));
        // This case has compared its own pair; the tools checked after the switch are not the ones
        // it is about.
        return;
    case 5: b.setExecutables({"x"}); break;
    case 6: b.setArguments("x"); break;
    case 7: b.setInput("x"); break;
    case 8: b.setWorkingDirectory("x"); break;
    case 9: b.setEnvironment({{"A", "2"}}); break;
    case 10: b.setEnvironment({unsetA}); break;
    case 11: b.setOutputHandling(ExternalTool::Ignore); break;
    case 12: b.setErrorHandling(ExternalTool::ReplaceSelection); break;
    case 13: b.setModifiesDocument(true); break;
    case 14: b.setFileName("/x.xml"); break;
    }
    QVERIFY(!(a == b));
    // Checked in both directions, so that the comparison cannot depend on which tool stands on the
    // left.
    QVERIFY(!(b == a));
}

void tst_ExternalTool::hostileFile_data()
{
    TestLib::addHostileFileRows();
}

// Tool files are read from the user's folder, where anything can be copied.
void tst_ExternalTool::hostileFile()
{
    QFETCH(TestLib::HostileFile, kind);
    const QString path = m_dir.filePath(QString("hostile-%1.xml").arg(QTest::currentDataTag()));
    // The class's own limit is used both to build the file and to form the expected message, so a
    // changed limit needs no change here.
    const qint64 limit = ExternalTool::maxFileSize;
    const auto hostile = TestLib::makeHostileFile(kind, path, limit);
    // Stops here if the file could not be made, as a missing file would be refused for the wrong
    // reason.
    QVERIFY(hostile->ok());

    QString error;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromFile(path, &error));
    QVERIFY(!tool);
    // Every other kind must give its exact refusal text; for the growing file any non-empty error
    // will do.
    if (kind != TestLib::HostileFile::Growing)
        QCOMPARE(error, TestLib::hostileFileRefusal(kind, path, limit));
    else
        QVERIFY(!error.isEmpty());
}

void tst_ExternalTool::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

void tst_ExternalTool::entityReferences()
{
    // The number of references to the entity in the description; the helper decides which numbers
    // are refused.
    QFETCH(int, references);
    const QString path = m_dir.filePath("entities.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TestLib::referringDocument("externaltool",
                                          "<externaltool id=\"t\"><description>", references,
                                          "</description></externaltool>\n"));
    // Closing writes out the buffered bytes before fromFile opens the path on its own.
    file.close();

    QString error;
    std::unique_ptr<ExternalTool> tool(ExternalTool::fromFile(path, &error));
    // A refused number must give no tool and an error that depends on the path. Any other number
    // has to be expanded in full.
    if (TestLib::entityReferencesRefused(references)) {
        QVERIFY(!tool);
        QCOMPARE(error, TestLib::entityReferencesRefusal(path));
        return;
    }
    QVERIFY2(tool, qPrintable(error));
    // Three references, for example, must yield the entity's text three times in a row, with
    // nothing lost or cut off.
    QCOMPARE(tool->description(), TestLib::referredEntityText().repeated(references));
}

QTEST_GUILESS_MAIN(tst_ExternalTool)

#include "tst_externaltool.moc"
