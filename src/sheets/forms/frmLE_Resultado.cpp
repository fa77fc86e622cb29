/*
 * Shows the result sheet of one company abroad and keeps that company's net profit column in step
 * with it. The constructor fixes the declaration and company, builds the labels above the grid,
 * loads the sheet and registers a callback in Config_Fichas through which the profit can be
 * written on request. Atualiza_Lucro_Liquido sums two items of the global value matrix and either
 * writes the sum at once or, while a message box is open, parks it in a map that a timer drains
 * later. Leaving the form asks for the same write.
 */
#include "frmLE_Resultado.h"

#include "Grade_Linhas.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"
#include "shell/MDIKova.h"
#include "sheets/model/Config_Fichas.h"
#include "sheets/model/Valor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <map>
#include <utility>

namespace {

// The net profits waiting for a message box to close, by declaration and company.
std::map<std::pair<int, int>, Valor> &Lucros_Adiados()
{
    // Keyed by declaration and company, so a second sum parked for the same pair replaces the
    // first and only the latest is written.
    static std::map<std::pair<int, int>, Valor> adiados;
    return adiados;
}

// Writes the company's net profit as one transaction; a failure is reported
// through the error routine and leaves the row as it was.
void Grava_Lucro_Liquido(int declaracao, int empresa, Valor lucro)
{
    TransactionScope escopo(Banco::db());
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("UPDATE LE_LUCROS_EXTERIOR SET Va_Lucro_Liquido_Per_Base = ? "
                             "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?"));
    q.addBindValue(lucro.paraDouble());
    q.addBindValue(declaracao);
    q.addBindValue(empresa);
    // When the transaction did not start, the short circuit skips the update, so nothing is
    // written outside a transaction.
    if (!escopo.active() || !q.exec()) {
        // Without a transaction the query was not run, so the error then comes from the scope
        // instead of the query.
        const RuntimeError::Error erro = escopo.active() ? RuntimeError::fromSql(q.lastError()) : escopo.failure();
        escopo.rollback();
        Formularios::Trata_Erro_Em(QStringLiteral("Ficha 35"), QStringLiteral("(Atualiza_Lucro_Liquido)"), erro.number,
                                   erro.description);
        return;
    }
    escopo.commit();
}

// Declared ahead because this function and Agenda_Lucros_Adiados call each other.
void Conclui_Lucros_Adiados();

void Agenda_Lucros_Adiados()
{
    // The timer needs the application's event loop; without an application object the parked sums
    // simply stay in the map.
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(50, [] { Conclui_Lucros_Adiados(); });
}

void Conclui_Lucros_Adiados()
{
    if (Lucros_Adiados().empty())
        return;
    // A box is still open: the map is left untouched and looked at again after another 50 ms.
    if (VarPublica::Mensagem_Aberta != 0) {
        Agenda_Lucros_Adiados();
        return;
    }
    // The map is emptied before the writes, so a sum parked while they run lands in a fresh map
    // and cannot disturb this loop. A write that fails is reported but not parked again.
    auto adiados = std::exchange(Lucros_Adiados(), {});
    for (const auto &[chave, lucro] : adiados)
        Grava_Lucro_Liquido(chave.first, chave.second, lucro);
}

Valor Valor_Item(int item)
{
    // Linha_Por_Item turns an item number into a row of the matrix, whose third cell holds the
    // value. An unknown item, a row out of range or a short row gives a default Valor.
    const int linha = VarPublica::Linha_Por_Item.value(item, -1);
    if (linha < 0 || linha >= VarPublica::Matriz_Valores.size() || VarPublica::Matriz_Valores[linha].size() < 3)
        return Valor();
    return Valor::leLeniente(VarPublica::Matriz_Valores[linha][2]);
}

// The form whose callback is registered now. The destructor compares against it, so an older form
// destroyed after a newer one was built does not remove the newer one's callback.
const QObject *dono_lucro = nullptr;

}

frmLE_Resultado::frmLE_Resultado(QWidget *pai) : Ficha_Linhas(QStringLiteral("frmLE_Resultado"), 1, pai)
{
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    Primeira_Pintura = -1;
    // Both numbers are copied here, so later reads and writes keep to this company even if the
    // current one changes.
    m_declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    m_empresa = VarPublica::Seq_Empresa_Corrente;

    auto *Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto *painel = new QHBoxLayout(Picture2);
    painel->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        lblEmpresa[i] = new QLabel(Picture2);
        lblEmpresa[i]->setObjectName(QStringLiteral("lblEmpresa_%1").arg(i));
        painel->addWidget(lblEmpresa[i], i == 0 ? 2 : 1);
    }
    Insere_Painel(Picture2, true);

    Carrega();
    Carrega_Empresa();
    dono_lucro = this;
    // The callback captures this form, so it must be replaced before the form is gone; the
    // destructor does that.
    Config_Fichas::Atualiza_Lucro_Liquido = [this] { Atualiza_Lucro_Liquido(); };
}

frmLE_Resultado::~frmLE_Resultado()
{
    // Closed or not, the form leaves the company's profit written.
    Fecha_Uma_Vez();
    if (dono_lucro == this) {
        dono_lucro = nullptr;
        Config_Fichas::Atualiza_Lucro_Liquido = [] {};
    }
}

QString frmLE_Resultado::Nome_Tipo_Empresa(const QString &tipo)
{
    // Empty or non-numeric text converts to 0 and so falls to the default, an empty name.
    switch (tipo.trimmed().toInt()) {
    case 1: return QStringLiteral("Filial");
    case 2: return QStringLiteral("Sucursal");
    case 3: return QStringLiteral("Controlada");
    case 4: return QStringLiteral("Coligada");
    default: return QString();
    }
}

void frmLE_Resultado::Carrega_Empresa()
{
    QString nome, tipo, pais;
    QSqlQuery q(Banco::db());
    q.prepare(QStringLiteral("SELECT No_Empresa, In_Tipo_Empresa, No_Pais FROM LE_LUCROS_EXTERIOR "
                             "WHERE In_Declaracao = ? AND In_Seq_Empresa = ?"));
    q.addBindValue(m_declaracao);
    q.addBindValue(m_empresa);
    // A failing query or a missing row leaves the three texts empty, and the labels then show
    // their captions alone.
    if (q.exec() && q.next()) {
        nome = q.value(0).toString().trimmed();
        tipo = Nome_Tipo_Empresa(q.value(1).toString());
        pais = q.value(2).toString().trimmed();
    }
    lblEmpresa[0]->setText(QStringLiteral("Nome da Empresa:  ") + nome);
    lblEmpresa[1]->setText(QStringLiteral("Tipo de Empresa:  ") + tipo);
    lblEmpresa[2]->setText(QStringLiteral("País:  ") + pais);
}

void frmLE_Resultado::Primeira_Colocacao()
{
    const tpDefinicaoFicha &d = User_Types_Public::Definicao_Ficha;
    const int n = d.Nu_Max_Linhas, m = d.Nu_Max_Colunas;
    const int h = TDBGrid1->divisaoValores()->horizontalHeader()->height();
    // The frame is a little taller than the grid, never shorter: it would
    // cut the grid's last line.
    int grade = 0, moldura = 70;
    // Up to 26 lines the height follows the line count: 10 lines in 2 columns ask for 10 * 290 +
    // 180 = 3080 units, and in 3 columns for the header plus 10 * 275 + 150 = 2900. Above 26 lines
    // it is fixed.
    if (n > 26)
        grade = m < 3 ? MDIKova::Pixels(7250) : h + MDIKova::Pixels(6975);
    else if (m < 3)
        grade = MDIKova::Pixels(n * 290 + 180), moldura = 0;
    else
        grade = h + MDIKova::Pixels(n * 275 + 150);
    // Never so short that a line of the sheet cannot be seen.
    grade = std::max(grade, TDBGrid1->alturaIdeal());
    TDBGrid1->defineAltura(grade);
    Picture1->setMaximumHeight(grade + MDIKova::Pixels(moldura));
    Posiciona_Inicio();
}

void frmLE_Resultado::Ao_Sair()
{
    Atualiza_Lucro_Liquido();
}

void frmLE_Resultado::Atualiza_Lucro_Liquido()
{
    // The values live in global data, not in this form, so the sheet in memory must match on
    // number, company, declaration and grid before it is summed. A mismatch, a failed load or a
    // closed database ends the call without writing.
    const Config_Fichas::Ficha_Montada &montada = Config_Fichas::Ficha_Em_Memoria();
    // Only this company's sheet, as this form built it, holds its profit.
    if (montada.ficha != u"35" || !montada.formulario || montada.cargaFalhou() || montada.empresa != m_empresa
        || montada.declaracao != m_declaracao || Config_Fichas::Grade_Ficha != TDBGrid1 || !Banco::db().isOpen())
        return;
    // Summed now, not when the box closes, because the matrix may hold another sheet by then.
    // Items of 1000 and 250 park or write 1250.
    const Valor lucro = Valor_Item(11) + Valor_Item(14);
    if (VarPublica::Mensagem_Aberta != 0) {
        Lucros_Adiados()[{m_declaracao, m_empresa}] = lucro;
        Agenda_Lucros_Adiados();
        return;
    }
    Grava_Lucro_Liquido(m_declaracao, m_empresa, lucro);
}
