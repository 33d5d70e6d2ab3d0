#pragma once

#include <QObject>

namespace Core {

class IEditor;

// A veto on closing editors and the application; lives in the object pool.
class ICoreListener : public QObject
{
    Q_OBJECT

public:
    explicit ICoreListener(QObject *parent = nullptr);
    ~ICoreListener() override;

    virtual bool editorAboutToClose(IEditor *editor);
    virtual bool coreAboutToClose();
};

} // namespace Core
