#include "frmGenericoEstimativa.h"

#include "Calculo_Generico_Celula.h"
#include "Config_Grid_Edicao.h"
#include "Grade_Linhas.h"
#include "Grupo_Opcoes.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/MessageService.h"
#include "shell/MDIKova.h"
#include "sheets/model/Config_Fichas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// OK and Cancel, question icon.
constexpr int Estilo_Confirmacao = 33;

bool Ficha_11()
{
    return VarPublica::Ficha_Corrente == u"11";
}

bool Declaracao_Normal()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0";
}

int Primeiro_Mes_Ativo()
{
    return Config_Fichas::Meses_Ativos.size() > 1 ? Config_Fichas::Meses_Ativos.at(1) : 0;
}

QString Nome_Mes(int mes)
{
    return mes >= 0 && mes < int(VarPublica::Nomes_Meses.size()) ? VarPublica::Nomes_Meses[mes].trimmed() : QString();
}

// The message that confirms a month's change of basis; none where the change
// happens at once.
QString Mensagem_Base(int indice, int mes)
{
    const bool primeiro = mes == Primeiro_Mes_Ativo();
    if (indice == 0) {
        if (Ficha_11())
            return QString::fromLatin1(Declaracao_Normal() ? (primeiro ? "110005" : "110010") : (primeiro ? "110012" : "110015"));
        if (primeiro)
            return QString();
        return QString::fromLatin1(Declaracao_Normal() ? "160020" : "160025");
    }
    if (!Declaracao_Normal())
        return QString();
    return QString::fromLatin1(Ficha_11() ? "110020" : "160030");
}

}

frmGenericoEstimativa::frmGenericoEstimativa(QWidget *pai)
    : Ficha_Linhas(QStringLiteral("frmGenericoEstimativa"), 1, pai)
{
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    Primeira_Pintura = -1;
    VarPublica::Ultima_Coluna_Regras = 99;

    auto *Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto *painel = new QVBoxLayout(Picture2);
    painel->setContentsMargins(0, 0, 0, 0);
    lblForma = new QLabel(Picture2);
    lblForma->setObjectName(QStringLiteral("lblForma"));
    painel->addWidget(lblForma);
    Optbaserecbruta = new Grupo_Opcoes(QStringLiteral("Optbaserecbruta"), QString(),
                                       {{0, QStringLiteral("Com Base na &Receita Bruta e Acréscimos")},
                                        {1, QStringLiteral("Com Base em &Balanço ou Balancete de Suspensão ou Redução")}},
                                       true, Picture2);
    painel->addWidget(Optbaserecbruta);
    Insere_Painel(Picture2, true);
    Optbaserecbruta->seleciona(0);

    Carrega();
    lblForma->setText(QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO")
                      + (Ficha_11() ? QStringLiteral(" DO IMPOSTO DE RENDA") : QStringLiteral(" DA CSLL")));

    connect(Optbaserecbruta, &Grupo_Opcoes::escolhido, this, &frmGenericoEstimativa::Optbaserecbruta_Click);
    connect(Optbaserecbruta, &Grupo_Opcoes::tabulacao, this, [this](bool) { Volta_Grade(); });
    connect(Optbaserecbruta, &Grupo_Opcoes::enter, this, &frmGenericoEstimativa::Volta_Grade);
    connect(Optbaserecbruta, &Grupo_Opcoes::focoEntrou, this, [this] {
        if (VarPublica::Verificacao_Em_Curso == 0)
            TDBGrid1->defineEstiloCursor(5);
    });
    TDBGrid1->divisaoValores()->installEventFilter(this);
    TDBGrid1->editorCelula()->installEventFilter(this);

    // Shift+Tab above the first line of the first month reaches the basis.
    Passagens_Opcoes::Instala(this, {}, {}, [this](Config_Grid::Grade &) { Foca_Base(); });
}

int frmGenericoEstimativa::Mes_Mostrado() const
{
    return Config_Fichas::Obtem_Mes_Coluna(TDBGrid1->colunaEsquerda(), VarPublica::Ficha_Corrente);
}

void frmGenericoEstimativa::Primeira_Colocacao()
{
    Posiciona_Inicio();
    Dimensiona();
    Mostra_Mes(TDBGrid1->colunaEsquerda());
    Regras_Mes(Mes_Mostrado());
}

void frmGenericoEstimativa::Dimensiona()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    const int n = d.Nu_Max_Linhas, m = d.Nu_Max_Colunas;
    const int h = TDBGrid1->divisaoValores()->horizontalHeader()->height();
    const bool onze = Ficha_11();
    int grade = 0, moldura = 70;
    if (n > 11 && m < 3) {
        grade = MDIKova::Pixels(n * 322 + (onze ? 422 : 472));
    } else if (n > 11) {
        grade = h + MDIKova::Pixels(onze ? n * 320 + 420 : n * 322 + 472);
        moldura = onze ? 90 : 70;
    } else if (m < 3) {
        grade = MDIKova::Pixels(n * 270 + 270);
        moldura = 890;
    } else {
        grade = MDIKova::Pixels(n * 322 + 644);
    }
    // Never so short that a line of the sheet cannot be seen.
    grade = std::max(grade, TDBGrid1->alturaIdeal());
    TDBGrid1->defineAltura(grade);
    Picture1->setMaximumHeight(grade + MDIKova::Pixels(moldura));
    if (n <= 11)
        TDBGrid1->defineLarguraDescricao(MDIKova::Pixels(8175));
}

// The basis of the month in view, and its name over its column.
void frmGenericoEstimativa::Mostra_Mes(int coluna)
{
    if (coluna < 2)
        return;
    const int mes = Config_Fichas::Obtem_Mes_Coluna(coluna, VarPublica::Ficha_Corrente);
    if (mes >= 1 && mes <= 12)
        Optbaserecbruta->seleciona(Config_Fichas::Base_Calculo_Mes(mes));
    TDBGrid1->defineEstiloCursor(2);
    TDBGrid1->defineTituloColuna(coluna, Nome_Mes(mes));
}

void frmGenericoEstimativa::Regras_Mes(int mes)
{
    const QString ficha = VarPublica::Ficha_Corrente;
    const int coluna = TDBGrid1->colunaEsquerda();
    Aplica_Regras([&] { Config_Fichas::Aplica_Regras_Ficha_11_16(ficha, mes, coluna); });
}

void frmGenericoEstimativa::Coluna_Esquerda_Alterada(int coluna)
{
    Mostra_Mes(coluna);
    Regras_Mes(Config_Fichas::Obtem_Mes_Coluna(coluna, VarPublica::Ficha_Corrente));
    TDBGrid1->defineEstiloCursor(2);
    if (!Optbaserecbruta->temFoco())
        TDBGrid1->focaGrade();
}

void frmGenericoEstimativa::Ativacao()
{
    const int coluna = TDBGrid1->colunaEsquerda();
    if (coluna >= 2)
        TDBGrid1->defineTituloColuna(coluna, Nome_Mes(Config_Fichas::Obtem_Mes_Coluna(coluna, VarPublica::Ficha_Corrente)));
}

bool frmGenericoEstimativa::Confirma_Base(int indice, int mes)
{
    const QString codigo = Mensagem_Base(indice, mes);
    if (codigo.isEmpty())
        return true;
    VarPublica::Mensagens_Ativas = -1;
    return Geral::Exibe_Mensagem(codigo, Estilo_Confirmacao) != MessageService::vbCancel;
}

void frmGenericoEstimativa::Optbaserecbruta_Click(int indice)
{
    const int mes = Mes_Mostrado();
    if (mes < 1 || mes > 12)
        return;
    QString &escolha = VarPublica::Forma_Calculo_Mes[mes];
    // A month with an empty basis shows, and computes on, the gross revenue;
    // its basis stays as stored until the user clicks one.
    const int mostrada = Config_Fichas::Base_Calculo_Mes(mes);
    const QString anterior = mostrada == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // A sheet that cannot change keeps its basis, and the cell being typed
    // what it held, under one message.
    if (!Config_Fichas::Ficha_Alteravel()) {
        TDBGrid1->cancelaEdicao();
        Optbaserecbruta->seleciona(mostrada);
        return;
    }
    // The cell being typed is stored first; a refused one keeps the basis.
    if (!TDBGrid1->confirmaEdicao()) {
        Optbaserecbruta->seleciona(mostrada);
        return;
    }
    TDBGrid1->defineEstiloCursor(5);
    const QString nova = QString::number(indice);
    // A month whose place is uncertain keeps its basis, and its carried value
    // (which the gross revenue puts back to zero).
    if ((nova != anterior || indice == 0) && Calculo_Generico::Recusa_Lugar_Incerto(TDBGrid1->colunaEsquerda())) {
        Optbaserecbruta->seleciona(mostrada);
        return;
    }
    if (nova != anterior && !Confirma_Base(indice, mes)) {
        // A cancel leaves the month exactly as it was.
        Optbaserecbruta->seleciona(mostrada);
        return;
    }
    escolha = nova;
    if (nova != anterior) {
        TDBGrid1->atualiza();
        Regras_Mes(mes);
    }
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    const int coluna = TDBGrid1->colunaEsquerda();
    TDBGrid1->vaiPara(d.Nu_Pri_Lin_Foco_col1, coluna);
    if (indice == 0) {
        const int item = Ficha_11() ? 7 : 5;
        User_Types_Public::Armazena_Valor_Transportado(VarPublica::Ficha_Corrente, item, mes,
                                                       Config_Fichas::Obtem_Coluna_Valor(coluna, QStringLiteral("M")),
                                                       QStringLiteral("0"));
    }
    TDBGrid1->atualiza();
}

void frmGenericoEstimativa::Volta_Grade()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    const int coluna = TDBGrid1->colunaEsquerda();
    TDBGrid1->vaiPara(Ficha_11() ? 1 : d.Nu_Pri_Lin_Foco_col1, coluna);
    TDBGrid1->defineEstiloCursor(2);
    TDBGrid1->focaGrade();
}

bool frmGenericoEstimativa::Foca_Base()
{
    const int mes = Mes_Mostrado();
    const int indice = Config_Fichas::Base_Calculo_Mes(mes) == 1 ? 1 : 0;
    if (!Optbaserecbruta->foca(indice))
        return false;
    TDBGrid1->defineEstiloCursor(5);
    return true;
}

bool frmGenericoEstimativa::eventFilter(QObject *objeto, QEvent *evento)
{
    const bool grade = objeto == TDBGrid1->divisaoValores() || objeto == TDBGrid1->editorCelula();
    if (grade && evento->type() == QEvent::FocusIn)
        TDBGrid1->defineEstiloCursor(2);
    const QEvent::Type tipo = evento->type();
    if (grade && (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride)) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const bool alt = tecla->modifiers() & Qt::AltModifier;
        // Alt and the basis' underlined letters reach the basis of the month
        // in view, which they do not choose: the buttons' own shortcuts are
        // kept from the grid.
        if (alt && (tecla->key() == Qt::Key_R || tecla->key() == Qt::Key_B || tecla->key() == Qt::Key_I)) {
            if (tipo == QEvent::ShortcutOverride) {
                tecla->accept();
                return true;
            }
            Foca_Base();
            return true;
        }
    }
    return Ficha_Linhas::eventFilter(objeto, evento);
}
