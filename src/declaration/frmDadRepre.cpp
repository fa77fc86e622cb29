/*
 * Edits one REPRESENTANTE_RESPONSAVEL row through two parallel sets of fields, told apart by index
 * 0 or 1 in arrays that share it with the column and tag tables. The constructor builds the
 * controls first and binds the row afterwards, since loading needs fields to fill. Leaving a field
 * then either writes the row at once or runs that field's own test, which decides whether to write
 * and whether the focus goes back. Values that fail a check are held out of the row by
 * Valores_Campos and Valida_Gravacao, and closing repeats the state's test before the last write.
 */
#include "frmDadRepre.h"

#include "Dados_Cadastrais.h"
#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const QString Tabela = QStringLiteral("REPRESENTANTE_RESPONSAVEL");
// Index 0 and 1 must mean the same person here, in Tag_CPF and in the arrays of fields: one i
// picks the column, the tag and the control together, so swapping an entry would store one
// person's CPF in the other's column.
const QString Coluna_CPF[2] = {QStringLiteral("Nu_CPF_Representante"), QStringLiteral("Nu_CPF_Responsavel")};
const QString Tag_CPF[2] = {QStringLiteral("CPF_REPRESENTANTE"), QStringLiteral("CPF_RESPONSAVEL")};

}

frmDadRepre::frmDadRepre(QWidget *parent)
    : Ficha_Cadastro(QStringLiteral("frmDadRepre"), Dados_Cadastrais::Titulo_Ficha_03, Contexto_Ajuda, parent)
{
    Monta_Tela();
    Form_Load();
}

frmDadRepre::~frmDadRepre()
{
    // Called here because virtual calls still reach this class's overrides while its destructor
    // runs; once the base destructor has begun, they would stop at the base versions.
    Fecha_Uma_Vez();
}

void frmDadRepre::Monta_Tela()
{
    const QString NUM = QStringLiteral("NUM"), ALF = QStringLiteral("ALF");
    const QString livre = QStringLiteral("2"), digitos = QStringLiteral("1");
    static const char *const sufixos[2] = {"Representante", "Responsavel"};
    static const char *const titulos[2] = {"Dados do Representante da Pessoa Jurídica",
                                           "Dados do Responsável pelo Preenchimento"};

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(lblTituloForm);
    QList<QWidget *> ordem;
    for (int i = 0; i < 2; ++i) {
        const QString s = QString::fromLatin1(sufixos[i]);
        // Appends the index to the control's name, so nome("TDBTNome") gives "TDBTNome_1" in the
        // second pass. The index is captured by value, once for each pass.
        const auto nome = [i](const char *controle) { return QStringLiteral("%1_%2").arg(QLatin1String(controle)).arg(i); };
        TDBTNome[i] = Campo_Texto(nome("TDBTNome"), i == 0 ? QStringLiteral("No_Representante")
                                                          : QStringLiteral("No_Responsavel"), 150, livre, ALF);
        tdbmCPF[i] = Campo_Mascara(nome("tdbmCPF"), Coluna_CPF[i], QStringLiteral("999\\.999\\.999\\-99"), Tag_CPF[i]);
        // Just the second person has these two fields, which is why they are single pointers and
        // not pairs.
        if (i == 1) {
            TDBTCRC = Campo_Texto(QStringLiteral("TDBTCRC"), QStringLiteral("Nu_CRC_Responsavel"), 15, livre, ALF);
            TDBMUF_CRC_Responsavel = Campo_UF(QStringLiteral("TDBMUF_CRC_Responsavel"),
                                              QStringLiteral("Co_UF_CRC_Responsavel"));
        }
        // The suffix completes the column name: with i = 0 this field is bound to
        // Nu_DDD_Telefone_Representante, with i = 1 to Nu_DDD_Telefone_Responsavel. The strings
        // must match the table's columns exactly.
        TDBTDDDTel[i] = Campo_Texto(nome("TDBTDDDTel"), QStringLiteral("Nu_DDD_Telefone_") + s, 4, digitos, NUM);
        TDBTTel[i] = Campo_Texto(nome("TDBTTel"), QStringLiteral("Nu_Telefone_") + s, 8, digitos, NUM);
        TDBTCxPostal[i] = Campo_Texto(nome("TDBTCxPostal"), QStringLiteral("Nu_Ramal_") + s, 5, digitos, NUM);
        TDBTDDDFax[i] = Campo_Texto(nome("TDBTDDDFax"), QStringLiteral("Nu_DDD_Fax_") + s, 4, digitos, NUM);
        TDBTFax[i] = Campo_Texto(nome("TDBTFax"), QStringLiteral("Nu_Fax_") + s, 8, digitos, NUM);
        TDBTEMail[i] = Campo_Texto(nome("TDBTEMail"), QStringLiteral("No_Email_") + s, 115, QStringLiteral("4"), ALF);

        QGroupBox *quadro = Quadro(nome("Frame"), QString::fromUtf8(titulos[i]));
        const auto poe = [&](int linha, int coluna, int colunas, const QString &legenda, QWidget *campo) {
            Poe_No_Quadro(quadro, linha, coluna, colunas, legenda, campo);
        };
        int linha = 0;
        poe(linha++, 0, 5, QStringLiteral("Nome"), TDBTNome[i]);
        // This row is shared: the CPF takes columns 0 and 1 of five, and for the second person the
        // CRC takes 2 and 3 and its state 4. That is why the row number advances only after the
        // branch below.
        poe(linha, 0, 2, QStringLiteral("CPF"), tdbmCPF[i]);
        ordem << TDBTNome[i] << tdbmCPF[i];
        if (i == 1) {
            poe(linha, 2, 2, QStringLiteral("CRC"), TDBTCRC);
            poe(linha, 4, 1, QStringLiteral("UF"), TDBMUF_CRC_Responsavel);
            ordem << TDBTCRC << TDBMUF_CRC_Responsavel;
        }
        ++linha;
        poe(linha, 0, 1, QStringLiteral("DDD"), TDBTDDDTel[i]);
        poe(linha, 1, 1, QStringLiteral("Telefone"), TDBTTel[i]);
        poe(linha, 2, 1, QStringLiteral("Ramal"), TDBTCxPostal[i]);
        poe(linha, 3, 1, QStringLiteral("DDD"), TDBTDDDFax[i]);
        poe(linha, 4, 1, QStringLiteral("Fax"), TDBTFax[i]);
        ++linha;
        poe(linha, 0, 5, QStringLiteral("Correio Eletrônico"), TDBTEMail[i]);
        ordem << TDBTDDDTel[i] << TDBTTel[i] << TDBTCxPostal[i] << TDBTDDDFax[i] << TDBTFax[i] << TDBTEMail[i];
        tudo->addWidget(quadro);
    }
    tudo->addStretch();
    // Links each field to the one before it, so Tab runs through the first box and straight into
    // the second in the order the list was filled.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    setFocusProxy(TDBTNome[0]);
}

void frmDadRepre::Form_Load()
{
    VarPublica::Mensagens_Ativas = 0;
    UF_CRC_Valida.clear();
    const int declaracao = User_Types_Public::Declaracao_Corrente.In_Declaracao;
    // A failed bind with a valid key leads to the insert and a second bind. Without an open
    // declaration (a key of 0 or less) nothing is inserted, and if the insert fails the fields are
    // not loaded.
    if (!Vincula_Linha(Tabela) && declaracao > 0) {
        // A declaration whose row was never made (the commit of a new one
        // makes it) gets it now, holding the key alone.
        QSqlQuery q(Banco::db());
        if (!Banco::Executa(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                            {declaracao}, &q)) {
            const RuntimeError::Error erro = RuntimeError::fromSql(q.lastError());
            Relata_Falha(erro.number, erro.description, QStringLiteral("Form_Load"));
            return;
        }
        Vincula_Linha(Tabela);
    }
    Carrega_Campos();
}

// A state CB_UF lacks is never stored: it waits in its field for its test.
Linha_Vinculada::Valores frmDadRepre::Valores_Campos() const
{
    // An empty state is let through, so clearing the field does reach the row. An unknown one
    // takes only its own column out of the list, and the remaining values are still written.
    const QString uf = TDBMUF_CRC_Responsavel->text().trimmed();
    Linha_Vinculada::Valores valores = Ficha_Cadastro::Valores_Campos();
    if (!uf.isEmpty() && !Dados_Cadastrais::UF_Valida(uf))
        valores.removeIf([](const auto &v) { return v.first == u"Co_UF_CRC_Responsavel"; });
    return valores;
}

// The CPFs are checked silently before every write: one that is not valid
// gives way to the stored one, and the other fields are written all the same.
bool frmDadRepre::Valida_Gravacao()
{
    VarPublica::Mensagens_Ativas = 0;
    for (int i = 0; i < 2; ++i) {
        // An empty CPF is not tested and may be stored, so a CPF can be erased. The replacement is
        // made in the field itself, so the user sees the stored number return.
        const QString cpf = Valor(tdbmCPF[i]);
        if (!cpf.isEmpty() && !Criticas::Valida_CPF(cpf))
            Define_Valor(tdbmCPF[i], Linha().Texto(Coluna_CPF[i]));
    }
    VarPublica::Mensagens_Ativas = 0;
    // The write is never refused here: a bad CPF has already been replaced in its field.
    return true;
}

void frmDadRepre::Sai_Campo(QWidget *campo)
{
    for (int i = 0; i < 2; ++i) {
        if (campo == tdbmCPF[i]) {
            // A CPF is not written straight away like the plain fields below, because its test may
            // change the value, refuse it or ask for the focus back.
            Testa_CPF(i);
            return;
        }
        if (campo == TDBTNome[i] || campo == TDBTDDDTel[i] || campo == TDBTTel[i] || campo == TDBTCxPostal[i]
            || campo == TDBTDDDFax[i] || campo == TDBTFax[i] || campo == TDBTEMail[i]) {
            Grava_Linha();
            return;
        }
    }
    if (campo == TDBMUF_CRC_Responsavel)
        Testa_UF(TDBMUF_CRC_Responsavel, UF_CRC_Valida);
    // The CRC number has no exit handling: it goes with the next write.
}

void frmDadRepre::Entra_Campo(QWidget *campo)
{
    // Pairs with Testa_UF in Sai_Campo: both work on UF_CRC_Valida, so the state held on entry is
    // at hand when the field is left.
    if (campo == TDBMUF_CRC_Responsavel)
        Guarda_UF_Valida(TDBMUF_CRC_Responsavel, UF_CRC_Valida);
}

bool frmDadRepre::Testa_CPF(int indice)
{
    QLineEdit *campo = tdbmCPF[indice];
    VarPublica::Mensagens_Ativas = -1;
    // Both stored CPFs go in along with the typed one, so the test can compare it with what the
    // row holds for either person.
    const Criticas::Resultado_CPF_Representante r = Criticas::Valida_CPF_Representante(
        Valor(campo), Tag_CPF[indice], Linha().Texto(Coluna_CPF[0]), Linha().Texto(Coluna_CPF[1]), tituloFicha);
    // Set before the write below, so that the row receives the returned value and not the text
    // that was typed.
    if (r.valorDevolvido)
        Define_Valor(campo, *r.valorDevolvido);
    // The test writes the row while the user edits (a changed representative's
    // CPF is stored though it is refused once), and an accepted CPF is
    // written: one write either way.
    if (r.atualizaDados || !r.recusa)
        Grava_Linha();
    if (r.devolveFoco)
        Devolve_Foco(campo);
    Conclui_Gravacao_Adiada();
    return !r.recusa;
}

void frmDadRepre::Fechamento_Janela()
{
    // Closing can come while the cursor is still in this field, so the test made on leaving it is
    // made here too.
    Testa_UF(TDBMUF_CRC_Responsavel, UF_CRC_Valida);
}

void frmDadRepre::Descarrega()
{
    // Comes before the final write, which reads the field as this call leaves it. Messages are off
    // around the write, as the form is already being unloaded.
    Repoe_UF_Invalida(TDBMUF_CRC_Responsavel, UF_CRC_Valida);
    VarPublica::Mensagens_Ativas = 0;
    Grava_Linha(true);
    VarPublica::Mensagens_Ativas = 0;
}
