/*
 * Checks the editors for tool chains: NameOnlyConfigWidget for the name row and the error line,
 * GccToolChainConfigWidget for path, flags and ABI. An edit stays in the widget until apply writes
 * it to the chain or discard reads the chain again, and isDirty tells whether the two differ.
 * Changes of the path or the compiler flags can start the compiler to find its macros and ABIs, so
 * several tests compare probeProcessCount before and after a step. Tests that need a real compiler
 * use /usr/bin/g++ behind VORTANE_REQUIRE_TOOL, while the others use paths that need not exist or
 * a small script.
 */
#include <testlib/requiretool.h>
#include <testlib/toolchaineditors.h>

#include <projectexplorer/abiwidget.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/gcctoolchainconfigwidget.h>
#include <projectexplorer/toolchainconfigwidget.h>

#include <utils/fancylineedit.h>
#include <utils/pathchooser.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// typingProbesOnlyExecutables cuts this path after its first eight characters, "/usr/bin", so
// another path needs other numbers there.
const char gxx[] = "/usr/bin/g++";
const Abi linux64(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 64);
// Serves as the ABI that differs from linux64, both as a custom choice and as a second supported
// one.
const Abi mingw64(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMSysFlavor, Abi::PEFormat, 64);

// The error line is the last row of the form.
QLabel *errorLabel(TestLib::NameOnlyConfigWidget *w)
{
    // Before addErrorLabel the last row is an ordinary field row, for which the layout has no item
    // in the spanning role, so the result is null.
    auto form = w->findChild<QFormLayout *>();
    QLayoutItem *item = form->itemAt(form->rowCount() - 1, QFormLayout::SpanningRole);
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}

// The test for a file keeps out folders, whose executable bit only says that they may be entered.
// A symbolic link to a program counts as a file.
bool haveGxx()
{
    const QFileInfo fi{QString::fromLatin1(gxx)};
    return fi.isFile() && fi.isExecutable();
}

// Bundles a widget for one chain with pointers to its fields. The fields belong to the widget and
// live as long as it does, while the chain stays with the caller, who has to keep it alive longer
// than the editor.
struct GccEditor
{
    explicit GccEditor(GccToolChain *tc) : widget(tc)
    {
        // Fields are found by type or by the label of their row and stay null if there is no
        // match; fieldsShowTheChain checks all five.
        chooser = widget.findChild<Utils::PathChooser *>();
        abiWidget = widget.findChild<AbiWidget *>();
        name = TestLib::formField<QLineEdit>(&widget, "Name:");
        codeGenFlags = TestLib::formField<QLineEdit>(&widget, "Platform codegen flags:");
        linkerFlags = TestLib::formField<QLineEdit>(&widget, "Platform linker flags:");
    }

    // Setting the text from code does not emit editingFinished, so the signal is sent by hand, as
    // if the user had left the field. Tidying and probing of the flags hang on it.
    void finishCodeGenFlags(const QString &text)
    {
        codeGenFlags->setText(text);
        emit codeGenFlags->editingFinished();
    }

    GccToolChainConfigWidget widget;
    Utils::PathChooser *chooser = nullptr;
    AbiWidget *abiWidget = nullptr;
    QLineEdit *name = nullptr;
    QLineEdit *codeGenFlags = nullptr;
    QLineEdit *linkerFlags = nullptr;
};

// Hands over a raw pointer: the tests put it in a unique_ptr, except for
// applyWritesChainAndCachesMacros, which registers the chain with the manager. Without a path the
// chain has no compiler.
GccToolChain *gccChain(ToolChain::Detection d, const QString &path = QString())
{
    auto tc = new GccToolChain(d);
    tc->setCompilerCommand(Utils::FileName::fromString(path));
    return tc;
}

} // namespace

// Each test builds its own chain and widget, so there is no cleanup between them. The count of
// probes is not reset either, which is why tests compare it with a value taken earlier.
class tst_ToolChainConfigWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void errorLine();
    void applyAnnouncesOnlyRealNameChange();
    void nameRowDirtiesAndDiscards();

    void fieldsShowTheChain();
    void typingProbesOnlyExecutables();
    void unclosedQuoteIsNormalisedBeforeProbe();
    void customAbiSurvivesNewPath();
    void applyStoresCustomBareMetalAbi();
    void applyWritesChainAndCachesMacros();
    void probeOfSameAbiIsNotDirty();
    void autoDetectedChainKeepsItsData();
    void readOnlyStaysReadOnly();
    void typedPathRunsAsProgram_data();
    void typedPathRunsAsProgram();
    void eachFieldAloneMakesDirty_data();
    void eachFieldAloneMakesDirty();
    void discardRefillsSilently();

private:
    QTemporaryDir m_dir;
    // Works in m_dir, so it is declared after the folder and reset before the folder is removed.
    std::unique_ptr<TestLib::KitEnvironment> m_environment;
};

void tst_ToolChainConfigWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Registered by name so that QSignalSpy can store the pointer when a signal carries one.
    qRegisterMetaType<ToolChain *>("ProjectExplorer::ToolChain*");
    QVERIFY(m_dir.isValid());
    m_environment.reset(new TestLib::KitEnvironment(m_dir.path()));
}

void tst_ToolChainConfigWidget::cleanupTestCase()
{
    m_environment.reset();
}

void tst_ToolChainConfigWidget::errorLine()
{
    TestLib::TestToolChain tc("Test");
    TestLib::NameOnlyConfigWidget w(&tc);
    QVERIFY(!errorLabel(&w));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"m_errorLabel\" in file "));
    // Without a label the message only raises the assert and is not kept: the label added next
    // starts out hidden.
    w.setErrorMessage("lost");

    w.addErrorLabel();
    QLabel *label = errorLabel(&w);
    QVERIFY(label);
    // A second addErrorLabel must neither add a row nor replace the label, so both the count and
    // the pointer are compared.
    const int rows = w.findChild<QFormLayout *>()->rowCount();
    w.addErrorLabel();
    QCOMPARE(w.findChild<QFormLayout *>()->rowCount(), rows);
    QCOMPARE(errorLabel(&w), label);
    // A child is visible only inside a shown window, so the widget is shown before isVisible is
    // asked below.
    w.show();
    QVERIFY(label->isHidden());

    // Messages carry compiler paths and output: shown as they stand.
    w.setErrorMessage("Broken: <img src=x><b>cc</b>");
    QCOMPARE(label->text(), QString("Broken: <img src=x><b>cc</b>"));
    // By default a QLabel guesses the format from the text and would take these tags for markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->styleSheet(), QString("background-color: \"red\""));
    QVERIFY(label->isVisible());

    w.setErrorMessage(QString());
    QVERIFY(label->text().isEmpty());
    QVERIFY(label->styleSheet().isEmpty());
    QVERIFY(label->isHidden());
}

void tst_ToolChainConfigWidget::applyAnnouncesOnlyRealNameChange()
{
    auto tc = new TestLib::TestToolChain("Test");
    QVERIFY(ToolChainManager::registerToolChain(tc));
    QSignalSpy updated(ToolChainManager::instance(), &ToolChainManager::toolChainUpdated);

    {
        // The inner block destroys the widget before its chain is deregistered.
        TestLib::NameOnlyConfigWidget w(tc);
        QSignalSpy dirty(&w, &ToolChainConfigWidget::dirty);
        auto name = TestLib::formField<QLineEdit>(&w, "Name:");
        QVERIFY(name);
        QCOMPARE(name->text(), QString("Test"));

        w.apply();
        // The widget's own part of apply has run, yet with the name untouched the manager
        // announces nothing. After the change to "Renamed" there is exactly one announcement.
        QCOMPARE(w.applied, 1);
        QCOMPARE(updated.count(), 0);

        name->setText("Renamed");
        QCOMPARE(dirty.count(), 1);
        w.apply();
        QCOMPARE(tc->displayName(), QString("Renamed"));
        QCOMPARE(updated.count(), 1);

        w.makeReadOnly();
        QVERIFY(!name->isEnabled());
    }
    ToolChainManager::deregisterToolChain(tc);
}

// The chain is never registered, so it can live on the stack. It keeps its name throughout,
// because the edit is discarded and not applied.
void tst_ToolChainConfigWidget::nameRowDirtiesAndDiscards()
{
    TestLib::TestToolChain tc("Test");
    TestLib::NameOnlyConfigWidget w(&tc);
    auto name = TestLib::formField<QLineEdit>(&w, "Name:");
    QVERIFY(name);
    QVERIFY(!w.isDirty());
    name->setText("Renamed");
    QVERIFY(w.isDirty());
    w.discard();
    QCOMPARE(name->text(), QString("Test"));
    QVERIFY(!w.isDirty());
    QCOMPARE(tc.displayName(), QString("Test"));
}

// Filling the fields must neither start the compiler nor make the widget dirty, so the count of
// probes is taken before the editor is built.
void tst_ToolChainConfigWidget::fieldsShowTheChain()
{
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection, "/nowhere/g++"));
    tc->setPlatformCodeGenFlags({"-m32", "-DX=a b"});
    tc->setPlatformLinkerFlags({"-L/l"});
    tc->setSupportedAbis({linux64});
    tc->setTargetAbi(linux64);
    const int probes = probeProcessCount();

    GccEditor e(tc.get());
    QVERIFY(e.chooser && e.abiWidget && e.name && e.codeGenFlags && e.linkerFlags);
    QCOMPARE(e.chooser->rawFileName().toString(), QString("/nowhere/g++"));
    // The flags are a list in the chain and one line of text in the field. An argument with a
    // blank is quoted as a whole, so -DX=a b appears as '-DX=a b'.
    QCOMPARE(e.codeGenFlags->text(), QString("-m32 '-DX=a b'"));
    QCOMPARE(e.linkerFlags->text(), QString("-L/l"));
    QCOMPARE(e.abiWidget->supportedAbis(), QList<Abi>({linux64}));
    QCOMPARE(e.abiWidget->currentAbi(), linux64);
    QVERIFY(e.abiWidget->isEnabled());
    QVERIFY(!e.widget.isDirty());
    QCOMPARE(probeProcessCount(), probes);

    // A chain without a compiler and without ABIs offers nothing to choose, so its ABI fields are
    // off.
    std::unique_ptr<GccToolChain> empty(gccChain(ToolChain::ManualDetection));
    GccEditor e2(empty.get());
    QVERIFY(!e2.abiWidget->isEnabled());
}

// Each key press changes the path, but a probe may start only when the text names an executable
// file.
void tst_ToolChainConfigWidget::typingProbesOnlyExecutables()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection));
    GccEditor e(tc.get());
    QSignalSpy dirty(&e.widget, &ToolChainConfigWidget::dirty);
    const int probes = probeProcessCount();

    const QString path = QLatin1String(gxx);
    // An executable folder is no compiler.
    QTest::keyClicks(e.chooser->lineEdit(), "/usr/bin");
    QVERIFY(!e.abiWidget->isEnabled());
    // The path has 12 characters, so this types the three from position 8, "/g+", and leaves out
    // the last plus sign.
    QTest::keyClicks(e.chooser->lineEdit(), path.mid(8, path.size() - 9));
    QCOMPARE(probeProcessCount(), probes);
    QVERIFY(!e.abiWidget->isEnabled());
    // One signal for each key so far: 8 for the folder and 3 for "/g+" make 11.
    QCOMPARE(dirty.count(), path.size() - 1);

    QTest::keyClicks(e.chooser->lineEdit(), path.right(1));
    QVERIFY(probeProcessCount() > probes);
    QVERIFY(e.abiWidget->isEnabled());
    QVERIFY2(e.abiWidget->supportedAbis().contains(linux64),
             qPrintable(QString::number(e.abiWidget->supportedAbis().size())));
    QVERIFY(!e.abiWidget->isCustomAbi());
    // No ABI had been chosen before, so the first one the probe found is taken.
    QCOMPARE(e.abiWidget->currentAbi(), e.abiWidget->supportedAbis().first());
    QVERIFY(e.widget.isDirty());

    // With "g++x" the path names no program any more, so the ABIs found before must not stay on
    // offer.
    QTest::keyClicks(e.chooser->lineEdit(), "x");
    QVERIFY(!e.abiWidget->isEnabled());
    QVERIFY(e.abiWidget->supportedAbis().isEmpty());

    // Going back to the earlier path starts the compiler anew, so the count has to rise again.
    const int beforeBackspace = probeProcessCount();
    QTest::keyClick(e.chooser->lineEdit(), Qt::Key_Backspace);
    QVERIFY(probeProcessCount() > beforeBackspace);
    QVERIFY(e.abiWidget->supportedAbis().contains(linux64));
}

void tst_ToolChainConfigWidget::unclosedQuoteIsNormalisedBeforeProbe()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection, gxx));
    GccEditor e(tc.get());
    const int probes = probeProcessCount();

    // The open quote is closed by the first editingFinished, which rewrites the text and stops
    // there. The second one finds tidy text and starts the probe.
    e.finishCodeGenFlags("-DX=\"a b");
    QCOMPARE(e.codeGenFlags->text(), QString("'-DX=a b'"));
    QCOMPARE(probeProcessCount(), probes);

    emit e.codeGenFlags->editingFinished();
    QVERIFY(probeProcessCount() > probes);

    // The linker flags take the same two steps: the first signal only rewrites -L'/a b to '-L/a
    // b', the second reports the change. They do not affect the ABI, so no probe follows.
    const int linkerProbes = probeProcessCount();
    QSignalSpy dirty(&e.widget, &ToolChainConfigWidget::dirty);
    e.linkerFlags->setText("-L'/a b");
    emit e.linkerFlags->editingFinished();
    QCOMPARE(e.linkerFlags->text(), QString("'-L/a b'"));
    QCOMPARE(dirty.count(), 0);
    emit e.linkerFlags->editingFinished();
    QCOMPARE(dirty.count(), 1);
    QCOMPARE(probeProcessCount(), linkerProbes);
}

void tst_ToolChainConfigWidget::customAbiSurvivesNewPath()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection));
    GccEditor e(tc.get());
    // An empty list of supported ABIs together with a current one makes that one a custom choice.
    e.abiWidget->setAbis({}, mingw64);
    QVERIFY(e.abiWidget->isCustomAbi());

    // The probe extends the list of supported ABIs with what the compiler reports, but the custom
    // choice has to remain current.
    e.chooser->setPath(QLatin1String(gxx));
    QVERIFY(e.abiWidget->isCustomAbi());
    QCOMPARE(e.abiWidget->currentAbi(), mingw64);
    QVERIFY(e.abiWidget->supportedAbis().contains(linux64));
}

// The OS box is set by the value of the enum, which works only while its entries stand in the
// order of that enum.
void tst_ToolChainConfigWidget::applyStoresCustomBareMetalAbi()
{
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection));
    GccEditor e(tc.get());
    e.abiWidget->setAbis({}, Abi(Abi::ArmArchitecture, Abi::LinuxOS, Abi::GenericLinuxFlavor,
                                 Abi::ElfFormat, 32));
    // The ABI box, then architecture, OS, flavour, format and word width.
    e.abiWidget->findChildren<QComboBox *>().at(2)->setCurrentIndex(Abi::BareMetalOS);

    e.widget.apply();
    // Only the OS was changed by hand. The generic Linux flavour gave way to an unknown one with
    // it, while architecture, format and width stayed.
    QCOMPARE(tc->targetAbi().toString(), QString("arm-baremetal-unknown-elf-32bit"));
}

void tst_ToolChainConfigWidget::applyWritesChainAndCachesMacros()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    auto tc = gccChain(ToolChain::ManualDetection);
    tc->setDisplayName("Mine");
    QVERIFY(ToolChainManager::registerToolChain(tc));
    {
        GccEditor e(tc);
        e.chooser->setPath(QLatin1String(gxx));
        e.finishCodeGenFlags("-O2");
        e.linkerFlags->setText("-s");
        const QList<Abi> probed = e.abiWidget->supportedAbis();
        QVERIFY(!probed.isEmpty());
        // The chain is still without a compiler here, as the edits so far live in the widget
        // alone.
        QVERIFY(tc->compilerCommand().isEmpty());

        e.widget.apply();
        QCOMPARE(tc->compilerCommand().toString(), QString(gxx));
        QCOMPARE(tc->platformCodeGenFlags(), QStringList("-O2"));
        QCOMPARE(tc->platformLinkerFlags(), QStringList("-s"));
        QCOMPARE(tc->supportedAbis(), probed);
        // None of the ABIs was picked by hand, so the first one probed becomes the target.
        QCOMPARE(tc->targetAbi(), probed.first());
        QCOMPARE(tc->displayName(), QString("Mine"));
        QVERIFY(!e.widget.isDirty());

        // The macros found while editing are handed to the chain, so it can answer from its cache.
        // The compiler defines __OPTIMIZE__ when it optimises, which shows that -O2 took part in
        // the probe.
        const QByteArray macros = tc->cachedMacros({"-O2"});
        QVERIFY(macros.contains("#define __OPTIMIZE__ 1"));
        // The cache is keyed by the user's flags alone; a lookup that includes the probe's own
        // options finds nothing.
        QVERIFY(tc->cachedMacros(macroProbeOptions() + QStringList("-O2")).isNull());
    }
    ToolChainManager::deregisterToolChain(tc);
}

// The chain has a target but no list of supported ABIs. The probe fills the list and emits dirty,
// yet the current ABI stays linux64 and no field differs from the chain, so isDirty is still
// false. The signal only asks listeners to look again.
void tst_ToolChainConfigWidget::probeOfSameAbiIsNotDirty()
{
    VORTANE_REQUIRE_TOOL(haveGxx(), "g++");
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection, gxx));
    tc->setTargetAbi(linux64);
    GccEditor e(tc.get());
    QVERIFY(e.abiWidget->supportedAbis().isEmpty());
    QSignalSpy dirty(&e.widget, &ToolChainConfigWidget::dirty);

    emit e.codeGenFlags->editingFinished();
    QVERIFY(!e.abiWidget->supportedAbis().isEmpty());
    QCOMPARE(e.abiWidget->currentAbi(), linux64);
    QVERIFY(dirty.count() >= 1);
    QVERIFY(!e.widget.isDirty());
}

// For a detected chain apply takes over the new name, while the path and the flags typed into the
// widget are not written to it.
void tst_ToolChainConfigWidget::autoDetectedChainKeepsItsData()
{
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::AutoDetection, "/nowhere/g++"));
    tc->setDisplayName("Found");
    GccEditor e(tc.get());
    e.chooser->setPath("/elsewhere/g++");
    e.finishCodeGenFlags("-O2");
    e.name->setText("Renamed");

    e.widget.apply();
    QCOMPARE(tc->displayName(), QString("Renamed"));
    QCOMPARE(tc->compilerCommand().toString(), QString("/nowhere/g++"));
    QVERIFY(tc->platformCodeGenFlags().isEmpty());
}

void tst_ToolChainConfigWidget::readOnlyStaysReadOnly()
{
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::AutoDetection, "/nowhere/g++"));
    GccEditor e(tc.get());
    e.widget.makeReadOnly();
    QVERIFY(e.chooser->isReadOnly());
    QVERIFY(!e.abiWidget->isEnabled());
    QVERIFY(!e.codeGenFlags->isEnabled());
    QVERIFY(!e.linkerFlags->isEnabled());

    // Discarding fills the fields from the chain again, and this must not switch the ABI fields
    // back on.
    e.widget.discard();
    QVERIFY(!e.abiWidget->isEnabled());
}

// The columns hold the name of the compiler's folder, the flags as typed and the separate
// arguments they must turn into. In the third row a shell would run the touch commands and leave
// files starting with "pwned" behind.
void tst_ToolChainConfigWidget::typedPathRunsAsProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("plain") << "bin" << "" << QStringList();
    QTest::newRow("space and flag") << "my bin" << "'-DX=a b'" << QStringList("-DX=a b");
    QTest::newRow("shell text") << "a;touch pwned;$(touch pwned2)`id`'\"" << "-O2 ';touch pwned3'"
                                << QStringList({"-O2", ";touch pwned3"});
    // The literal is split after \xbc because the b that follows is a hex digit too and would be
    // read as part of the escape.
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xbc" "bersetzer \xe2\x82\xac") << ""
                               << QStringList();
}

// The typed path is run as it stands, its flags as separate arguments, with
// the compiler's folder leading the path.
void tst_ToolChainConfigWidget::typedPathRunsAsProgram()
{
    QFETCH(QString, folder);
    QFETCH(QString, flags);
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bin = dir.path() + '/' + folder;
    QVERIFY(QDir().mkpath(bin));
    // The file name itself contains a blank and what looks like an option, so a path split at
    // blanks would start something else.
    const QString compiler = bin + "/cc -x";
    QFile script(compiler);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // This script plays the compiler. It appends a RUN line, its own path, the first entry of PATH
    // and each argument on a line of its own to a log beside it. Asked for -dumpmachine it prints
    // a target, otherwise one macro, which is enough for linux64 to be found.
    script.write("#!/bin/sh\n"
                 "{ echo RUN; echo \"$0\"; echo \"${PATH%%:*}\"; printf '%s\\n' \"$@\"; }"
                 " >> \"$(dirname \"$0\")/log\"\n"
                 "case \"$*\" in *-dumpmachine*) echo x86_64-linux-gnu;;"
                 " *) echo '#define __x86_64__ 1';; esac\n");
    // Closing writes out the buffer, and Linux refuses to run a file that is still open for
    // writing.
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);

    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection));
    GccEditor e(tc.get());
    // Set while there is no compiler path, so nothing runs yet and both runs started by setPath
    // carry the flags.
    e.codeGenFlags->setText(flags);
    // A touch run by a shell would create its file in the current folder, so that is moved to
    // where the test looks afterwards. It is moved away again before the temporary folder is
    // removed.
    QDir::setCurrent(dir.path());
    e.chooser->setPath(compiler);
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    QFile log(bin + "/log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log begins with the marker, so the empty part before the first one is skipped.
    const QStringList runs = QString::fromUtf8(log.readAll()).split("RUN\n", Qt::SkipEmptyParts);
    QCOMPARE(runs.size(), 2);
    // The first run asks for the macros: probe options, then the flags, then a dash, which makes
    // the compiler read standard input. The second run below asks for the target, with the flags
    // in front of -dumpmachine.
    QCOMPARE(runs.at(0), QStringList({compiler, bin}).join('\n') + '\n'
             + (macroProbeOptions() + arguments + QStringList("-")).join('\n') + '\n');
    QCOMPARE(runs.at(1), QStringList({compiler, bin}).join('\n') + '\n'
             + (arguments + QStringList("-dumpmachine")).join('\n') + '\n');
    QVERIFY(e.abiWidget->supportedAbis().contains(linux64));
    QVERIFY(QDir(dir.path()).entryList({"pwned*"}).isEmpty());
    QVERIFY(QDir(bin).entryList({"pwned*"}).isEmpty());
}

void tst_ToolChainConfigWidget::eachFieldAloneMakesDirty_data()
{
    QTest::addColumn<int>("field");
    QTest::newRow("ABI") << 0;
    QTest::newRow("codegen flags") << 1;
    QTest::newRow("linker flags") << 2;
}

void tst_ToolChainConfigWidget::eachFieldAloneMakesDirty()
{
    QFETCH(int, field);
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection, "/nowhere/g++"));
    tc->setSupportedAbis({linux64, mingw64});
    tc->setTargetAbi(linux64);
    GccEditor e(tc.get());
    QVERIFY(!e.widget.isDirty());
    // Both ABIs are supported already, so only the choice changes and not the list. The flags are
    // set without editingFinished, which means that the bare text is enough to make the widget
    // dirty.
    if (field == 0)
        e.abiWidget->setAbis({linux64, mingw64}, mingw64);
    else
        (field == 1 ? e.codeGenFlags : e.linkerFlags)->setText("-O2");
    QVERIFY(e.widget.isDirty());
}

void tst_ToolChainConfigWidget::discardRefillsSilently()
{
    std::unique_ptr<GccToolChain> tc(gccChain(ToolChain::ManualDetection, "/nowhere/g++"));
    GccEditor e(tc.get());
    e.chooser->setPath("/elsewhere/g++");
    QVERIFY(e.widget.isDirty());
    // Created after the edit, so it counts only what discard emits. Refilling changes the path
    // field again, and that change must not be reported as one by the user.
    QSignalSpy dirty(&e.widget, &ToolChainConfigWidget::dirty);
    e.widget.discard();
    QCOMPARE(e.chooser->rawFileName().toString(), QString("/nowhere/g++"));
    QCOMPARE(dirty.count(), 0);
    QVERIFY(!e.widget.isDirty());
}

QTEST_MAIN(tst_ToolChainConfigWidget)

#include "tst_toolchainconfigwidget.moc"
