// The engine wrapper over whatever model a TARN file makes: the input is the
// root TARN file of a private tree, parsed with product selection, then every
// query is asked of every module and product and the operations are collected.
// Compile tests are refused, so nothing is ever run.

#include "fuzzapplication.h"

#include <tarntools/engine.h>
#include <tarntools/lexer.h>
#include <tarntools/tarnjobs.h>

#include <TARN/tnlib.h>
#include <TARN/tnrunner.h>

#include <auto/tarntools/tarntoolstest.h>

#include <QFileInfo>

#include <cstdlib>

namespace {

int refuseProgram(const char *const *, void *)
{
    return 1;
}

// Each message comes back with the data the logger was installed with,
// whatever the engine is doing for whom.
char loggerData;

void checkingLogger(int, void *data, const char *, uint32_t, const char *, va_list)
{
    if (data != &loggerData)
        abort();
}

void askProduct(tarn::Engine &engine, int product)
{
    engine.getAllSources(product, true);
    engine.getDefines(product);
    engine.getIncludePaths(product);
    engine.getDesig(product);
    engine.getString(product, "name", true);
    engine.getPath(engine.getObject(product, "#inst"), "#product");
    engine.getInteger(engine.getObject(product, "#ctr"), "#endrow");
    engine.getOwningModule(product);
    engine.isActive(product);
    engine.isa(product, "CompiledProduct");
    for (const tarn::Engine::FileLocs &usage : engine.getUsages(product)) {
        for (const tarn::Engine::Loc &loc : usage.locs) {
            engine.findDeclByPos(usage.file, loc.row, loc.col - 1);
            engine.findPathByPos(usage.file, loc.row, loc.col - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    const QString file = FuzzSupport::writeInputFile("TARN", data, size);
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    tarn::Lexer().tokens(text, file);

    tarn::Engine engine;
    engine.setLogger(checkingLogger, &loggerData);
    tn_setRunProgramHook(engine.luaState(), refuseProgram, nullptr);
    tn_setLimits(engine.luaState(), 64 << 20, 5000000);
    const QString dir = QFileInfo(file).absolutePath();
    if (!engine.parse(TarnToolsTest::engineParams(dir, dir + "/build"), true))
        return 0;
    const int root = engine.getRootModule();
    for (int decl : engine.getDecls(root))
        engine.getOwner(decl);
    QList<int> products;
    engine.collectProducts(root, products, 0, false);
    for (int product : qAsConst(products))
        askProduct(engine, product);
    tarn::OpCollector collector;
    engine.visit(tarn::OpCollector::beginOp, tarn::OpCollector::param, tarn::OpCollector::endOp,
                 tarn::OpCollector::fork, &collector, {});
    return 0;
}
