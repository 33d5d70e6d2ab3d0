// qt
class O : public QObject { Q_OBJECT public slots: void s(); signals: void t(); slots: void v(); Q_SLOT void u(); private: };
// Needs no semicolon and leaves a list element without a declaration.
Q_DECLARE_INTERFACE(I, "org.I")
