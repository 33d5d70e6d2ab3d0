#pragma once

#include <QWidget>

namespace Core {

class IMode;

// The place of the main editor area inside one mode; the area moves into it
// whenever its mode becomes current.
class EditorManagerPlaceHolder : public QWidget
{
    Q_OBJECT

public:
    explicit EditorManagerPlaceHolder(IMode *mode, QWidget *parent = nullptr);
    ~EditorManagerPlaceHolder() override;

private:
    void handleCurrentModeChanged(IMode *mode);

    IMode *m_mode;
};

} // namespace Core
