/*
 * Lists, counts and prints the pendencies an import left in ERRO_PENDENCIA for one declaration
 * under module 3. The static functions count without a window, so the import dialog asks
 * Tem_Pendencias first and builds the window just when there are rows. The constructor reads the
 * identification, the totals and the rows once. The print button passes the same key on to the
 * report, and the destructor deletes the rows, so printing has to come before closing.
 */
#include "frmErroImportacao.h"
#include "Identificacao_Importacao.h"

#include "foundation/Banco.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Formularios_Janela.h"
#include "import/Impr_Importacao.h"
#include "shell/Geral_Janela.h"
#include "shell/Registro_Dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Record number first, compared as a number: the stored text has five
// digits, or ten above 32767.
const QString Ordem = QStringLiteral(" ORDER BY CAST(CO_SEQUENCIA AS INTEGER), Co_Chave, "
                                     "CAST(coalesce(No_Descricao, '') AS INTEGER)");

// Counts the declaration's rows of module 3 that also meet filtro. The filter is joined to the SQL
// after an AND, so it must be fixed text, never user input, and one with an OR needs its own
// parentheses. A query that fails counts as 0, which Tem_Pendencias reads as no pendencies.
int Conta(const QString &filtro, int declaracao)
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 3 AND ")
              + filtro);
    q.addBindValue(declaracao);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

}

bool frmErroImportacao::Tem_Pendencias(int declaracao) { return Conta(QStringLiteral("1 = 1"), declaracao) > 0; }

QString frmErroImportacao::Total_Erros(int declaracao)
{
    // Rows whose text starts with one of these two codes stay out of the total, yet the grid still
    // lists them as ERRO: of three rows of kind 2, one starting with 900027, the label says 2.
    return QStringLiteral("Total de Erros - %1")
        .arg(Conta(QStringLiteral("In_Mensagem = '2' AND substr(No_Mensagem, 1, 6) NOT IN ('900027', '900025')"),
                   declaracao));
}

QString frmErroImportacao::Total_Avisos(int declaracao)
{
    return QStringLiteral("Total de Avisos - %1").arg(Conta(QStringLiteral("In_Mensagem = '4'"), declaracao));
}

frmErroImportacao::frmErroImportacao(int declaracao, QWidget *pai) : QDialog(pai), chave(declaracao)
{
    setObjectName(QStringLiteral("frmErroImportacao"));
    setWindowTitle(QStringLiteral("Relação de Pendências da Importação"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *identificacao = new QGridLayout;
    // These labels come from the current declaration, not from the key passed in, so the caller
    // must not clear Declaracao_Corrente before building the window.
    identificacao->addWidget(new QLabel(Identificacao_Importacao::CNPJ()), 0, 0);
    identificacao->addWidget(new QLabel(Identificacao_Importacao::Ano()), 0, 1);
    identificacao->addWidget(new QLabel(Identificacao_Importacao::Tipo()), 0, 2);
    PanErro = new QLabel(Total_Erros(chave));
    PanAviso = new QLabel(Total_Avisos(chave));

    TDBGrid1 = new QTableWidget(0, 5);
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Registro"), QStringLiteral("Tipo do Registro"),
                                         QStringLiteral("Ordem do Campo"), QStringLiteral("Definição"),
                                         QStringLiteral("Descrição ")});
    Formularios::Grade_Somente_Leitura(TDBGrid1);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    QSqlQuery q(Banco::db());
    // Compared as text, record 0000032768 would come before 00002; the cast in Ordem puts 2 first.
    // A row without a field order counts as 0 and leads its group.
    q.prepare(QStringLiteral("SELECT CO_SEQUENCIA, Co_Chave, No_Descricao, In_Mensagem, No_Mensagem FROM ERRO_PENDENCIA "
                             "WHERE In_Declaracao = ? AND In_Modulo = 3")
              + Ordem);
    q.addBindValue(chave);
    if (q.exec()) {
        while (q.next()) {
            const int linha = TDBGrid1->rowCount();
            TDBGrid1->insertRow(linha);
            for (int c = 0; c < 5; ++c) {
                QString texto = q.value(c).toString();
                // A kind other than 2 or 4 is shown as stored.
                if (c == 3)
                    texto = texto == u"2" ? QStringLiteral("ERRO") : texto == u"4" ? QStringLiteral("AVISO") : texto;
                auto *item = new QTableWidgetItem(texto);
                item->setToolTip(texto);
                TDBGrid1->setItem(linha, c, item);
            }
        }
    }
    // The short columns as wide as their captions and values; the description
    // takes the rest, its long texts wrapped whole in taller rows.
    for (int c = 0; c < 4; ++c)
        TDBGrid1->resizeColumnToContents(c);
    Formularios::Linhas_Com_Texto_Inteiro(TDBGrid1);

    CmdImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    connect(CmdImprimir, &QPushButton::clicked, this, &frmErroImportacao::CmdImprimir_Click);
    ComFechar = new QPushButton(QStringLiteral("&Fechar"));
    ComFechar->setObjectName(QStringLiteral("ComFechar"));
    // Enter on a row of the list presses Fechar; Imprimir prints only when
    // pressed itself (its click, Alt+I, or a key while it has the focus). A
    // window that names no default gets the first button in Tab's order,
    // which is Imprimir.
    ComFechar->setDefault(true);
    connect(ComFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(CmdImprimir);
    botoes->addWidget(ComFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(identificacao);
    layout->addWidget(new QLabel(QStringLiteral("ERROS:")));
    layout->addWidget(new QLabel(QStringLiteral("NO REGISTRO TIPO R01 -  IMPEDEM a importação da declaração.")));
    layout->addWidget(new QLabel(QStringLiteral("NOS DEMAIS REGISTROS -  IMPEDEM a importação do registro indicado.")));
    layout->addWidget(PanErro);
    layout->addWidget(PanAviso);
    layout->addWidget(TDBGrid1);
    layout->addLayout(botoes);
    resize(Formularios::Tamanho_Lista_Pendencias);
    Geral::Centraliza_Janela(this);
}

void frmErroImportacao::CmdImprimir_Click()
{
    // The key and the report kind travel in globals, so both are set before the report window
    // opens. The 3 has to match the number Dialogos_Importacao registers for this report.
    Impr_Importacao::Declaracao = chave;
    VarPublica::Tipo_Relatorio = 3;
    Registro_Dialogos::Mostra_Modal(QStringLiteral("frmImprimir"), this);
}

frmErroImportacao::~frmErroImportacao()
{
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ? AND In_Modulo = 3"));
    q.addBindValue(chave);
    q.exec();
}
