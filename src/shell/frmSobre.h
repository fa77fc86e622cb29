#pragma once
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// The about box.
class frmSobre : public QDialog
{
    Q_OBJECT
public:
    explicit frmSobre(QWidget *parent = nullptr);

    QLabel *lbltr2000 = nullptr;
    QLabel *lblItr = nullptr;
    // 0 the authority's web address, 2 the version, 4 what the program is for.
    std::array<QLabel *, 5> lblFrame{};
    QWidget *picFlags = nullptr;
    QPushButton *cmdOk = nullptr;

    // "Versão 1.00 de 18/04/2011": the first three characters of the version as "@.@@".
    static QString Texto_Versao(const QString &versaoAplicativo, const QString &dataVersao);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Form_Load();
    bool Trata_Tecla(const QKeyEvent *evento);
};
