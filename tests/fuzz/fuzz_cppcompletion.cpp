// C++ completion over arbitrary text: the first byte gives the language
// features, the first 0x01 byte of the rest is the cursor (the end without
// one). The text alone, parsed and checked, is the snapshot; the request goes
// through the provider's activation test and the processor's perform for an
// idle, a typed and an explicit request. A proposal starts inside the text
// and every item of it has a text.

#include "fuzzapplication.h"

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/internalcompletionassistprovider.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/iassistproposalmodel.h>

#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace CppTools::Internal;
using namespace TextEditor;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void complete(const InternalCompletionAssistProvider &provider, QTextDocument *document,
              int position, AssistReason reason, const CPlusPlus::Snapshot &snapshot,
              const CPlusPlus::LanguageFeatures &features)
{
    const std::unique_ptr<IAssistProcessor> processor(provider.createProcessor());
    // perform takes the interface.
    auto *interface = new CppCompletionAssistInterface(
                QStringLiteral("/fuzz/main.cpp"), document, position, reason, snapshot,
                {}, features);
    const std::unique_ptr<IAssistProposal> proposal(processor->perform(interface));
    if (!proposal)
        return;
    check(proposal->basePosition() >= 0
          && proposal->basePosition() <= document->characterCount());
    // Without a popup to take it, the model is ours.
    const std::unique_ptr<IAssistProposalModel> model(proposal->model());
    if (model) {
        for (int i = 0; i < model->size(); ++i)
            check(!model->text(i).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 14)
        return 0;
    FuzzSupport::ensureGuiApplication();

    CPlusPlus::LanguageFeatures features;
    features.flags = data[0];
    QByteArray source(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const int cursorByte = source.indexOf('\x01');
    if (cursorByte >= 0)
        source.remove(cursorByte, 1);
    const QString text = QString::fromUtf8(source);
    const int position = cursorByte >= 0 ? QString::fromUtf8(source.left(cursorByte)).size()
                                         : text.size();

    CPlusPlus::Snapshot snapshot;
    const CPlusPlus::Document::Ptr document
            = snapshot.preprocessedDocument(source, QStringLiteral("/fuzz/main.cpp"));
    document->check(CPlusPlus::Document::CheckWithBodies);
    snapshot.insert(document);

    QTextDocument textDocument(text);
    const int clamped = qBound(0, position, textDocument.characterCount() - 1);
    static const InternalCompletionAssistProvider provider;
    const int length = provider.activationCharSequenceLength();
    const QString typed = text.mid(qMax(0, clamped - length), qMin(clamped, length));
    const AssistReason typedReason = provider.isActivationCharSequence(typed)
            ? ActivationSequence : Idle;

    complete(provider, &textDocument, clamped, Idle, snapshot, features);
    if (typedReason == ActivationSequence)
        complete(provider, &textDocument, clamped, ActivationSequence, snapshot, features);
    complete(provider, &textDocument, clamped, Explicit, snapshot, features);
    return 0;
}
