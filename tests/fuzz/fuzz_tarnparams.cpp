// The Tarn build step's parameter and targets parsers over any text: no
// crash, no endless loop, and every result well formed (names are dotted
// identifiers, an error has a place, success has none).

#include "fuzzapplication.h"

#include <tarnprojectmanager/tarnparamparser.h>

#include <QByteArray>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace TarnProjectManager::Internal;

namespace {

template <class Result>
void checkPlace(const Result &result, int textSize)
{
    if (result.error.isEmpty()) {
        if (result.row != 0 || result.col != 0 || result.len != 0)
            std::abort();
        return;
    }
    if (result.row < 1 || result.col < 1 || result.len < 0 || result.len > textSize)
        std::abort();
}

} // namespace

// Input: the first byte picks the parser (even: parameters, odd: targets);
// the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1,
                                           int(size - 1));
    const int textSize = text.toUtf8().size();
    static const QRegularExpression dotted(QStringLiteral("^[^.\\s]+(\\.[^.\\s]+)*$"));

    if (data[0] & 1) {
        const TarnParamParser::TargetsResult result = TarnParamParser::parseTargets(text);
        checkPlace(result, textSize);
        for (const QByteArray &name : result.targets) {
            if (name.isEmpty() || name.contains('.'))
                std::abort();
        }
        return 0;
    }
    const TarnParamParser::ParamsResult result = TarnParamParser::parseParams(text);
    checkPlace(result, textSize);
    for (const auto &pair : result.params) {
        if (!dotted.match(QString::fromUtf8(pair.first)).hasMatch() || pair.second.isEmpty())
            std::abort();
    }
    return 0;
}
