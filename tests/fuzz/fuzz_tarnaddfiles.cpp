// Adding files to every product a TARN file declares: no crash, and the file
// either stays as it was, with a message, or keeps every byte of its old text
// in order with the new text inserted between them. Compile tests are
// refused, so nothing is ever run.

#include "fuzzapplication.h"

#include <tarnprojectmanager/tarnaddfiles.h>
#include <tarntools/engine.h>
#include <tarntools/tarnapi.h>

#include <TARN/tnlib.h>
#include <TARN/tnrunner.h>

#include <auto/tarntools/tarntoolstest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

int refuseProgram(const char *const *, void *)
{
    return 1;
}

bool keepsInOrder(const QByteArray &old, const QByteArray &now)
{
    int at = 0;
    for (const char c : now) {
        if (at < old.size() && c == old.at(at))
            ++at;
    }
    return at == old.size();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void restore(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    const QString file = FuzzSupport::writeInputFile("TARN", data, size);
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const QString dir = QFileInfo(file).absolutePath();

    tarn::Project project(file);
    tn_setRunProgramHook(project.engine()->luaState(), refuseProgram, nullptr);
    tn_setLimits(project.engine()->luaState(), 64 << 20, 5000000);
    if (!project.parse(TarnToolsTest::gccParams(dir + "/build"), nullptr))
        return 0;
    const QStringList files{dir + "/new file.cpp", dir + "/sub/x.c"};
    for (const tarn::Product &product : project.getProducts(0, false)) {
        if (QFileInfo(product.getSourcesLoc().file) != QFileInfo(file))
            continue;
        const bool added = tarn::addFiles(product, files).isEmpty();
        const QByteArray now = contents(file);
        if (added ? now.size() <= text.size() || !keepsInOrder(text, now) : now != text)
            std::abort();
        if (now != text)
            restore(file, text);
    }
    return 0;
}
