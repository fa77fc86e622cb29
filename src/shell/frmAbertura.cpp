/*
 * Shows the splash window and, from its timer's single shot, carries out the whole start of the
 * program. The slot runs the steps in a fixed order: preparation that yields the lock, the logo
 * animation, clearing the current declaration, then creating, loading and showing the main window.
 * On success the splash is hidden, not destroyed, so the lock it owns stays held. An exception
 * from any step ends in Encerra, which undoes the start and asks the event loop to stop.
 */
#include "frmAbertura.h"

#include "Inicio.h"
#include "MDIKova.h"
#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "platform/MessageService.h"
#include "platform/ProgramEnd.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int TwipsPorPixel = 15;

// Drawn at 84 by 74 pixels (1260 / 15 and 1110 / 15), the starting size of Image1, so the first
// picture is shown unscaled.
QPixmap logotipo()
{
    QPixmap imagem(1260 / TwipsPorPixel, 1110 / TwipsPorPixel);
    imagem.fill(QColor(0, 51, 102));
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 204, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(imagem.rect().adjusted(8, 8, -8, -8));
    p.setPen(QColor(0, 51, 102));
    QFont f(QStringLiteral("Arial"), 18, QFont::Bold);
    p.setFont(f);
    p.drawText(imagem.rect(), Qt::AlignCenter, QStringLiteral("K"));
    return imagem;
}
}

frmAbertura::frmAbertura(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(420, 220);
    Picture4 = new QWidget(this);
    Picture4->setGeometry(0, 0, 150, 220);
    Picture4->setAutoFillBackground(true);
    QPalette escura = Picture4->palette();
    escura.setColor(QPalette::Window, QColor(0, 32, 64));
    Picture4->setPalette(escura);
    Image1 = new QLabel(Picture4);
    // Without scaled contents the label would crop the pixmap as it shrinks instead of reducing
    // it.
    Image1->setScaledContents(true);
    Image1->setPixmap(logotipo());
    Image1->setGeometry(630 / TwipsPorPixel, 330 / TwipsPorPixel, 1260 / TwipsPorPixel, 1110 / TwipsPorPixel);

    lblTitulo = new QLabel(QStringLiteral("KOVA 2011\nDeclaração de Informações\nda Pessoa Jurídica"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    // The box widens to its title's longest line, whatever the font resolves to.
    const int largura = std::max(240, lblTitulo->sizeHint().width());
    // With the minimum of 240 the window stays 420 wide (165 + 240 + 15); a title of 300 makes it
    // 480. The centring below uses width(), so it has to follow this resize.
    lblTitulo->setGeometry(165, 40, largura, 140);
    setFixedSize(165 + largura + 15, 220);

    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        const QRect r = tela->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    Timer1.setSingleShot(true);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &frmAbertura::Timer1_Timer);
    Timer1.start();
}

frmAbertura::~frmAbertura() = default;

// The image shrinks by 10 twips a step towards its centre until it is at most
// 10 twips wide; its height stops at 0.
void frmAbertura::Anima_Abertura()
{
    // The positions are kept in twips and converted at each step, so rounding doesn't build up.
    // Width goes from 1260 to 10 in 125 steps; height reaches 0 after 111.
    double esquerda = 630, topo = 330, largura = 1260, altura = 1110;
    while (largura > 10) {
        // Lets the previous step be painted; without it the loop would hold the event loop and
        // only the end would be seen.
        QCoreApplication::processEvents();
        largura -= 10;
        altura = std::max(0.0, altura - 10);
        esquerda += 5;
        topo += 5;
        Image1->setGeometry(int(esquerda / TwipsPorPixel), int(topo / TwipsPorPixel),
                            int(largura / TwipsPorPixel), int(altura / TwipsPorPixel));
    }
}

void frmAbertura::Timer1_Timer()
{
    Timer1.stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // Exceptions must not leave a slot and cross Qt's event loop, so each kind caught here is
    // turned into an orderly end.
    try {
        trava = Inicio::Prepara_Aplicativo(QCoreApplication::applicationDirPath(), Inicio::Ambiente::doSistema());
        QCoreApplication::processEvents();
        Anima_Abertura();
        User_Types_Public::Limpa_Declaracao_Corrente();
        // Stored in the member before Form_Load runs, so that Encerra can delete the window if
        // loading throws.
        principal = new MDIKova;
        principal->Form_Load();
        principal->show();
        Inicio::Conclui_Compactacao();
        QApplication::restoreOverrideCursor();
        hide();
    } catch (const EncerramentoPrograma &fim) {
        // This exception carries its own exit code and ends the program with no further message.
        Encerra(fim.codigo);
    } catch (const RuntimeError::Raised &falha) {
        Encerra_Com_Mensagem(QStringLiteral("Erro numero: %1 - %2").arg(falha.error.number).arg(falha.error.description));
    } catch (const std::exception &falha) {
        Encerra_Com_Mensagem(QString::fromLocal8Bit(falha.what()));
    }
}

// A failure that no step of the start reported itself still ends the program
// with a message, never with a signal.
void frmAbertura::Encerra_Com_Mensagem(const QString &causa)
{
    // The wait cursor goes before the message box opens. Encerra restores it again, which does
    // nothing when no override is left.
    QApplication::restoreOverrideCursor();
    MessageService::show(QStringLiteral("Erro na abertura do banco de dados. Reinstale o aplicativo.\n") + causa,
                         MessageService::vbCritical);
    Encerra(1);
}

void frmAbertura::Encerra(int codigo)
{
    QApplication::restoreOverrideCursor();
    // The main window is destroyed while the database is still open, and the database is closed
    // before the compaction is undone.
    delete principal;
    principal = nullptr;
    Banco::Fecha_Banco_Dados();
    Inicio::Desfaz_Compactacao();
    QCoreApplication::exit(codigo);
}
