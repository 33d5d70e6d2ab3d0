#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>

namespace CppTools {

class BaseEditorDocumentProcessor;

// How the code model sees an open C++ editor document. Workers read the
// text and revision while the user types, so they come from a copy the GUI
// thread keeps current (setContents), never from the editor's QTextDocument.
class CppEditorDocumentHandle
{
public:
    virtual ~CppEditorDocumentHandle();

    virtual QString filePath() const = 0;
    // Any thread; the last text and revision given to setContents.
    virtual QByteArray contents() const;
    virtual unsigned revision() const;
    // Both from one copy: a text paired with a later revision would pass
    // the revision checks of results computed for older text.
    virtual QByteArray contents(unsigned *revision) const;
    virtual BaseEditorDocumentProcessor *processor() const = 0;
    virtual void resetProcessor() = 0;

    // Set for a document that must be reparsed when its editor is next shown.
    bool needsRefresh() const { return m_needsRefresh; }
    void setNeedsRefresh(bool needsRefresh) { m_needsRefresh = needsRefresh; }

protected:
    // GUI thread, after each change of the editor's text.
    void setContents(const QByteArray &contents, unsigned revision);

private:
    mutable std::mutex m_contentsMutex;
    QByteArray m_contents;
    unsigned m_revision = 0;
    std::atomic<bool> m_needsRefresh{false};
};

} // namespace CppTools
