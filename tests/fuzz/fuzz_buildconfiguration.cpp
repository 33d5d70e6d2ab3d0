// A build and a deploy configuration restored from any user-file document:
// a restore must not crash or run for ages, and what a restored
// configuration saves must restore to the same map.

#include "fuzzapplication.h"

#include <testlib/buildfixture.h>

#include <projectexplorer/deployconfiguration.h>

#include <utils/fileutils.h>
#include <utils/persistentsettings.h>

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

namespace {

// Targets draw their device state, so they want a GUI application.
TestLib::TargetFixture &fixture()
{
    static TestLib::TargetFixture *instance = [] {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("VORTANE_FUZZ_VERBOSE"))
            qInstallMessageHandler(FuzzSupport::silentHandler);
        new QGuiApplication(argc, argv);
        static QTemporaryDir folder;
        auto made = new TestLib::TargetFixture(folder.path());
        static TestLib::FakeBuildStepFactory steps({"Fuzz.Step.A", "Fuzz.Step.B"});
        ExtensionSystem::PluginManager::addObject(&steps);
        return made;
    }();
    return *instance;
}

template <typename Configuration>
void checkRoundTrip(const QVariantMap &map, Core::Id id)
{
    Target *target = fixture().target;
    Configuration first(target, id);
    if (!first.fromMap(map))
        return;
    const QVariantMap saved = first.toMap();
    Configuration second(target, id);
    if (!second.fromMap(saved) || second.toMap() != saved)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fixture();
    const QString path = FuzzSupport::writeInputFile("project.user", data, size);
    Utils::PersistentSettingsReader reader;
    if (!reader.load(Utils::FileName::fromString(path)))
        return 0;
    const QVariantMap map = reader.restoreValues();

    checkRoundTrip<TestLib::FakeBuildConfiguration>(map, "Fuzz.BuildConfiguration");
    checkRoundTrip<DefaultDeployConfiguration>(map, "ProjectExplorer.DefaultDeployConfiguration");

    TestLib::FakeBuildConfiguration bc(fixture().target, "Fuzz.BuildConfiguration");
    if (bc.fromMap(map))
        bc.buildDirectory();
    return 0;
}
