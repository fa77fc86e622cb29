#include "HelpViewer.h"

#include "DesktopShell.h"
#include "HeldKeys.h"
#include "HelpFile.h"

#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

namespace HelpViewer {

namespace {

const char *const Propriedade = "HelpContextID";

// One help window for the program, moved over the window that asks for it.
class JanelaAjuda : public QDialog
{
public:
    explicit JanelaAjuda(QWidget *dono) : QDialog(dono, Qt::Window)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("KOVA 2011 - Ajuda"));
        resize(640, 480);
        navegador = new QTextBrowser(this);
        navegador->setOpenLinks(false);
        auto *conteudo = new QPushButton(QStringLiteral("&Conteúdo"), this);
        auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
        // Enter in the page, off a link, closes the window, as in the other
        // windows one reads; a window that names no default gets the first
        // button in Tab's order, which is Conteúdo.
        fechar->setDefault(true);
        auto *botoes = new QHBoxLayout;
        botoes->addWidget(conteudo);
        botoes->addStretch();
        botoes->addWidget(fechar);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(navegador);
        layout->addLayout(botoes);
        connect(conteudo, &QPushButton::clicked, this, [this] { mostra(0); });
        connect(fechar, &QPushButton::clicked, this, &QDialog::close);
        connect(navegador, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { segue(url); });
    }

    void carrega(const QString &caminho)
    {
        if (caminho == arquivo && !texto.isEmpty())
            return;
        arquivo = caminho;
        texto.clear();
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            texto = QString::fromUtf8(f.readAll());
    }

    void mostra(int topico)
    {
        const std::optional<QString> pagina = HelpFile::paginaOuIndice(texto, topico);
        if (pagina) {
            navegador->setHtml(*pagina);
        } else {
            navegador->setHtml(QStringLiteral("<h1>KOVA 2011 - Ajuda</h1><p>O arquivo de ajuda %1 não pôde ser lido.</p>")
                                   .arg(arquivo.toHtmlEscaped()));
        }
    }

private:
    // A link to another page of the file opens it here; any other goes to the desktop.
    void segue(const QUrl &url)
    {
        const QString ancora = url.fragment();
        if (url.scheme().isEmpty() && url.path().isEmpty() && ancora.startsWith(u't')) {
            bool numero = false;
            const int topico = ancora.mid(1).toInt(&numero);
            if (numero) {
                mostra(topico);
                return;
            }
        }
        DesktopShell::abre(url.toString());
    }

    QTextBrowser *navegador = nullptr;
    QString arquivo;
    QString texto;
};

QPointer<JanelaAjuda> &janela()
{
    static QPointer<JanelaAjuda> j;
    return j;
}

void abreJanela(QWidget *dono, const QString &arquivo, int topico)
{
    QWidget *pai = dono ? dono->window() : nullptr;
    if (janela() && janela()->parentWidget() != pai) {
        janela()->close();
        janela() = nullptr;
    }
    if (!janela())
        janela() = new JanelaAjuda(pai);
    janela()->carrega(arquivo);
    janela()->mostra(topico);
    // The keys typed as it opens (Escape, to close it at once) are its own.
    HeldKeys::opens(janela(), pai);
    janela()->show();
    janela()->raise();
    janela()->activateWindow();
}

Abridor &atual()
{
    static Abridor a;
    return a;
}

}

Abridor setAbridor(Abridor abridor)
{
    Abridor anterior = std::move(atual());
    atual() = std::move(abridor);
    return anterior;
}

void mostra(QWidget *dono, const QString &arquivo, int topico)
{
    if (atual())
        atual()(dono, arquivo, topico);
    else
        abreJanela(dono, arquivo, topico);
}

void defineContexto(QWidget *janela, int topico)
{
    janela->setProperty(Propriedade, topico);
}

int contexto(const QWidget *janela)
{
    return janela ? janela->property(Propriedade).toInt() : 0;
}

int contextoAcima(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (const int topico = contexto(w))
            return topico;
    return 0;
}

}
