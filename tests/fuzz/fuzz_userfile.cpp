// A project's user or shared file read through the user file accessor: the
// choice of candidate, the upgrades from its version and the merge must not
// crash or run for ages, and a map read from a readable version comes out in
// the current version. The first byte says where the rest goes: bit 0 the
// user file, bit 1 the shared file (neither: the user file).

#include "fuzzapplication.h"

#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>

#include <projectexplorer/userfileaccessor.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace ProjectExplorer;

namespace {

class Fixture
{
public:
    Fixture() : env(folder.path()), project("TARN", {}, folder.path() + "/p/TARN")
    {
        QDir(folder.path()).mkpath("p");
        SettingsAccessor::setAnswerer([](QWidget *, const SettingsQuestion &q) {
            return q.escapeButton != QMessageBox::NoButton ? q.escapeButton : QMessageBox::Ok;
        });
    }

    QTemporaryDir folder;
    TestLib::KitEnvironment env;
    TestLib::FakeProject project;
};

Fixture &fixture()
{
    static Fixture *instance = [] {
        FuzzSupport::ensureGuiApplication();
        return new Fixture;
    }();
    return *instance;
}

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Fixture &f = fixture();
    // The upgrade of version 11 registers kits; each input starts with the kits of a fresh start.
    f.env.startKitManager();
    f.env.loadKits();

    const QString base = f.folder.path() + "/p/TARN";
    QFile::remove(base + ".user");
    QFile::remove(base + ".shared");
    const bool shared = data[0] & 2;
    const bool user = (data[0] & 1) || !shared;
    if (user)
        writeFile(base + ".user", data + 1, size - 1);
    if (shared)
        writeFile(base + ".shared", data + 1, size - 1);

    Internal::UserFileAccessor accessor(&f.project);
    const QVariantMap read = accessor.readSettingsFile(
                Utils::FileName::fromString(base + (user ? ".user" : ".shared")));
    const int version = SettingsAccessor::fileVersionOf(read);
    const QVariantMap result = accessor.restoreSettings(nullptr);
    if (user && version >= accessor.firstVersion() && version <= accessor.currentVersion()
            && !result.isEmpty()
            && SettingsAccessor::fileVersionOf(result) != accessor.currentVersion()) {
        std::abort();
    }
    return 0;
}
