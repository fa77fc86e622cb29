/*
 * Edits the registration data of the open declaration, bound to a row of DECLARACAO through the
 * base class. Monta_Tela creates the fields and connects them, then Form_Load binds the row, loads
 * the code tables and fills the fields. Leaving a field goes through Sai_Campo, which tests codes
 * and states before the row is written. The shared current declaration record holds the last
 * accepted legal nature, activity and address state, and refused input is replaced from it.
 * Descarrega puts back valid states, writes what is pending and reloads the record from the row.
 */
#include "frmDadPJ.h"

#include "Dados_Cadastrais.h"
#include "foundation/CarregaDados.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "foundation/widgets/Seletor_Arvore.h"
#include "platform/MessageService.h"
#include "platform/RuntimeError.h"
#include "shell/Geral_Janela.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

using namespace Dados_Cadastrais;

// The tree is 1900 twips high, 15 twips a pixel.
constexpr int Altura_Arvore = 1900 / 15;
// Returns a reference to the program's shared record, not a copy: an assignment through it is seen
// at once by everything else that reads the current declaration.
tpDeclaracao &registro()
{
    return User_Types_Public::Declaracao_Corrente;
}

QLabel *Rotulo_Nome(const QString &nome, QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    // The description as it stands: an "&" is no access key.
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setFrameShape(QFrame::Box);
    rotulo->setMinimumHeight(20);
    // A label paints no background of its own by default; the white set in the palette needs this
    // to show.
    rotulo->setAutoFillBackground(true);
    QPalette branco = rotulo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    rotulo->setPalette(branco);
    return rotulo;
}

QPushButton *Botao_Arvore(const QString &nome, const QString &dica, QWidget *pai)
{
    auto *botao = new QPushButton(QStringLiteral("..."), pai);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(10.5);
    fonte.setBold(true);
    botao->setFont(fonte);
    botao->setFixedWidth(28);
    // Inside a dialog, a button with auto-default on could be pressed by Enter typed in another
    // field.
    botao->setAutoDefault(false);
    return botao;
}

}

frmDadPJ::frmDadPJ(QWidget *parent)
    : Ficha_Cadastro(QStringLiteral("frmDadPJ"), Titulo_Ficha_02, Contexto_Ajuda, parent)
{
    // Form_Load fills widgets that Monta_Tela creates, so the order is fixed.
    Monta_Tela();
    Form_Load();
}

frmDadPJ::~frmDadPJ()
{
    // Called here, and not left to a base destructor, because this class's fields and overrides
    // exist only until its own destructor has run. A virtual call made after that would no longer
    // reach this class.
    Fecha_Uma_Vez();
}

// ---------------------------------------------------------------- layout

void frmDadPJ::Monta_Tela()
{
    const QString NUM = QStringLiteral("NUM"), ALF = QStringLiteral("ALF");
    const QString livre = QStringLiteral("2"), digitos = QStringLiteral("1");

    TDBTNome = Campo_Texto(QStringLiteral("TDBTNome"), QStringLiteral("No_Nome_Empresarial"), 150, livre, ALF);
    // The doubled backslash is C++ escaping: the mask handed over reads 999\-9.
    tdbmNatJur = Campo_Mascara(QStringLiteral("tdbmNatJur"), QStringLiteral("Co_Natureza_Juridica"),
                               QStringLiteral("999\\-9"), NUM);
    cmdNatJur = Botao_Arvore(QStringLiteral("cmdNatJur"), QStringLiteral("Seleção de Natureza Jurídica"), this);
    lblNatJur = Rotulo_Nome(QStringLiteral("lblNatJur"), this);
    TDBMAtEcon = Campo_Mascara(QStringLiteral("TDBMAtEcon"), QStringLiteral("Co_Atividade_Economica"),
                               QStringLiteral("99.99\\-9\\/99"), NUM);
    cmdAtEcon = Botao_Arvore(QStringLiteral("cmdAtEcon"), QStringLiteral("Seleção de Atividade Econômica"), this);
    lblAtEcon = Rotulo_Nome(QStringLiteral("lblAtEcon"), this);
    // The list is given the address of its source, which is a member of the form and is still
    // empty here; Form_Load fills it.
    cmbTipo_Logradouro = Campo_Lista(QStringLiteral("cmbTipo_Logradouro"), QStringLiteral("Co_Tipo_Logradouro"),
                                     &DaCB_TIPO_LOGRADOURO, QStringLiteral("No_Tipo_Logradouro"),
                                     QStringLiteral("Co_Tipo_Logradouro"));
    TDBTLogradouro = Campo_Texto(QStringLiteral("TDBTLogradouro"), QStringLiteral("No_Logradouro"), 150, livre, ALF);
    TDBTNumero = Campo_Texto(QStringLiteral("TDBTNumero"), QStringLiteral("Nu_Numero"), 6, livre, ALF);
    TDBTComplemento = Campo_Texto(QStringLiteral("TDBTComplemento"), QStringLiteral("No_Complemento"), 50, livre, ALF);
    TDBTBairro = Campo_Texto(QStringLiteral("TDBTBairro"), QStringLiteral("No_Bairro"), 50, livre, ALF);
    TDBMUF_Logradouro = Campo_UF(QStringLiteral("TDBMUF_Logradouro"), QStringLiteral("Co_UF_Logradouro"));
    cmbMunicipio = Campo_Lista(QStringLiteral("cmbMunicipio"), QStringLiteral("Co_Municipio"), &daCB_MUNICIPIO,
                               QStringLiteral("No_Municipio"), QStringLiteral("Co_Municipio"));
    TDBMCEP = Campo_Mascara(QStringLiteral("TDBMCEP"), QStringLiteral("Nu_CEP_UF_Logradouro"),
                            QStringLiteral("99999\\-999"), NUM);
    TDBTDDDTel = Campo_Texto(QStringLiteral("TDBTDDDTel"), QStringLiteral("Nu_DDD_Logradouro"), 4, digitos, NUM);
    TDBTTel = Campo_Texto(QStringLiteral("TDBTTel"), QStringLiteral("Nu_Telefone"), 8, digitos, NUM);
    TDBTDDDFax = Campo_Texto(QStringLiteral("TDBTDDDFax"), QStringLiteral("Nu_DDD_Fax"), 4, digitos, NUM);
    TDBTFax = Campo_Texto(QStringLiteral("TDBTFax"), QStringLiteral("Nu_Fax"), 8, digitos, NUM);
    TDBTCxPostal = Campo_Texto(QStringLiteral("TDBTCxPostal"), QStringLiteral("Nu_Caixa_Postal"), 6, digitos, NUM);
    TDBMUF_Caixa_Postal = Campo_UF(QStringLiteral("TDBMUF_Caixa_Postal"), QStringLiteral("Co_UF_Caixa_Postal"));
    TDBMCEPCxPostal = Campo_Mascara(QStringLiteral("TDBMCEPCxPostal"), QStringLiteral("Nu_CEP_Caixa_Postal"),
                                    QStringLiteral("99999\\-999"), NUM);
    TDBTEMail = Campo_Texto(QStringLiteral("TDBTEMail"), QStringLiteral("No_Email"), 115, QStringLiteral("4"), ALF);
    // Both trees are created without nodes; each gets them at the first click of its button.
    trvNatJur = new Seletor_Arvore(QStringLiteral("trvNatJur"), &E_Natureza, this);
    trvAtEcon = new Seletor_Arvore(QStringLiteral("trvAtEcon"), &E_Atividade, this);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(lblTituloForm);

    auto *painelNome = new QFrame(this);
    painelNome->setObjectName(QStringLiteral("Picture1"));
    painelNome->setFrameShape(QFrame::StyledPanel);
    auto *linhaNome = new QVBoxLayout(painelNome);
    linhaNome->addWidget(Legendado(QStringLiteral("Nome Empresarial"), TDBTNome, painelNome));
    tudo->addWidget(painelNome);

    // Lays out a code with its description: the caption on a line of its own, then the button, the
    // field at a fixed width, and the label, whose stretch of 1 gives it the rest of the width.
    const auto linhaCodigo = [this, tudo](const QString &legenda, QPushButton *botao, QLineEdit *campo, QLabel *rotulo,
                                          int larguraCampo) {
        auto *legendaLinha = new QLabel(legenda, this);
        tudo->addWidget(legendaLinha);
        auto *linha = new QHBoxLayout;
        linha->addWidget(botao);
        campo->setFixedWidth(larguraCampo);
        linha->addWidget(campo);
        linha->addWidget(rotulo, 1);
        tudo->addLayout(linha);
    };
    linhaCodigo(QStringLiteral("Código da Natureza Jurídica"), cmdNatJur, tdbmNatJur, lblNatJur, 60);
    linhaCodigo(QStringLiteral("Código da Atividade Econômica (CNAE-Fiscal)"), cmdAtEcon, TDBMAtEcon, lblAtEcon, 90);

    QGroupBox *fraEndereco = Quadro(QStringLiteral("fraEndereco"), QStringLiteral("Endereço"));
    // Arguments are row, column and columns spanned, on a grid seven columns wide. Row 1, for
    // example, is filled by spans of 1, 3 and 3 starting at columns 0, 1 and 4; a change to one
    // span has to be made up by its neighbours.
    const auto poe = [&](int linha, int coluna, int colunas, const QString &legenda, QWidget *campo) {
        Poe_No_Quadro(fraEndereco, linha, coluna, colunas, legenda, campo);
    };
    poe(0, 0, 2, QStringLiteral("Tipo de Logradouro"), cmbTipo_Logradouro);
    poe(0, 2, 5, QStringLiteral("Logradouro"), TDBTLogradouro);
    poe(1, 0, 1, QStringLiteral("Número"), TDBTNumero);
    poe(1, 1, 3, QStringLiteral("Complemento"), TDBTComplemento);
    poe(1, 4, 3, QStringLiteral("Bairro/Distrito"), TDBTBairro);
    poe(2, 0, 1, QStringLiteral("UF"), TDBMUF_Logradouro);
    poe(2, 1, 4, QStringLiteral("Município"), cmbMunicipio);
    poe(2, 5, 2, QStringLiteral("CEP"), TDBMCEP);
    poe(3, 0, 1, QStringLiteral("DDD"), TDBTDDDTel);
    poe(3, 1, 1, QStringLiteral("Telefone"), TDBTTel);
    poe(3, 2, 1, QStringLiteral("DDD"), TDBTDDDFax);
    poe(3, 3, 1, QStringLiteral("Fax"), TDBTFax);
    poe(3, 4, 1, QStringLiteral("Caixa Postal"), TDBTCxPostal);
    poe(3, 5, 1, QStringLiteral("UF"), TDBMUF_Caixa_Postal);
    poe(3, 6, 1, QStringLiteral("CEP"), TDBMCEPCxPostal);
    poe(4, 0, 7, QStringLiteral("Correio Eletrônico"), TDBTEMail);
    tudo->addWidget(fraEndereco);
    tudo->addStretch();

    // The order in which Tab walks the fields.
    const QList<QWidget *> ordem = {TDBTNome, cmdNatJur, tdbmNatJur, cmdAtEcon, TDBMAtEcon, cmbTipo_Logradouro,
                                    TDBTLogradouro, TDBTNumero, TDBTComplemento, TDBTBairro, TDBMUF_Logradouro,
                                    cmbMunicipio, TDBMCEP, TDBTDDDTel, TDBTTel, TDBTDDDFax, TDBTFax, TDBTCxPostal,
                                    TDBMUF_Caixa_Postal, TDBMCEPCxPostal, TDBTEMail};
    // Each field is chained to the one before it, so the loop starts at 1: 21 widgets make 20
    // links. The calls must go in list order, because each one builds on the chain left by the
    // last.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // Focus given to the form as a whole lands in the name field.
    setFocusProxy(TDBTNome);

    // textChanged fires for text set by code as well as for typing, which is why the handlers look
    // at carregando first.
    connect(tdbmNatJur, &QLineEdit::textChanged, this, [this] { Codigo_Change(tdbmNatJur); });
    connect(TDBMAtEcon, &QLineEdit::textChanged, this, [this] { Codigo_Change(TDBMAtEcon); });
    connect(TDBMUF_Logradouro, &QLineEdit::textChanged, this, [this] { TDBMUF_Logradouro_Change(); });
    connect(cmdNatJur, &QPushButton::clicked, this, [this] {
        // -1 means the tree has not been built yet. The first click builds it and sets 0; later
        // clicks only show the tree again.
        if (Arvore_Natureza_Pendente == -1) {
            Monta_Arvore_Natureza();
            Arvore_Natureza_Pendente = 0;
        }
        trvNatJur->Mostra(tdbmNatJur, lblNatJur, Altura_Arvore);
    });
    connect(cmdAtEcon, &QPushButton::clicked, this, [this] {
        if (Arvore_Atividade_Pendente == -1) {
            // The wait cursor covers the building alone and is taken off before the tree is shown.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Monta_Arvore_Atividade();
            QApplication::restoreOverrideCursor();
            Arvore_Atividade_Pendente = 0;
        }
        trvAtEcon->Mostra(TDBMAtEcon, lblAtEcon, Altura_Arvore);
    });
    // Both trees share the two handlers, and the captured pointer tells them which tree spoke. A
    // click also writes the row, while escolhido only fills the field and the record.
    for (Seletor_Arvore *arvore : {trvNatJur, trvAtEcon}) {
        connect(arvore, &Seletor_Arvore::clicado, this, [this, arvore](QTreeWidgetItem *no) { Clique_No(arvore, no); });
        connect(arvore, &Seletor_Arvore::escolhido, this, [this, arvore](QTreeWidgetItem *no) { Escolhe_No(arvore, no); });
    }
}

// ---------------------------------------------------------------- load

void frmDadPJ::Form_Load()
{
    VarPublica::Mensagens_Ativas = 0;
    // Without a bound row there is nothing to load or show, so the rest of the load is skipped.
    if (!Vincula_Linha(QStringLiteral("DECLARACAO")))
        return;
    try {
        // The code tables are bound first because the two searches below look in them.
        Vincula_Atividade_Economica();
        Vincula_Natureza_Juridica();
        CarregaDados::Carrega_Combo_Tabela(DaCB_TIPO_LOGRADOURO, QStringLiteral("CB_TIPO_LOGRADOURO"));
        Carrega_Campos();
        // The searches read the codes from the fields, so they come after Carrega_Campos. Their
        // results supply the descriptions beside the fields.
        Busca_Natureza_Juridica();
        Busca_Atividade_Economica();
        User_Types_Public::Carrega_Declaracao_Corrente(Linha().Registro());
        // Read after the record has been loaded from the row, so that the list of municipalities
        // belongs to the stored state.
        const QString uf = registro().Co_UF_Logradouro.trimmed();
        Carrega_Municipios(uf);
        // The list is filled for the state before the stored municipality is set in it.
        Define_Valor(cmbMunicipio, Linha().Texto(QStringLiteral("Co_Municipio")));
        // A stored state of CB_UF offers its municipalities from the start.
        Habilita(cmbMunicipio, UF_Valida(uf));
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("Form_Load"));
    }
    // Reached after a reported failure too: both trees wait for their first click, and no earlier
    // postal box state is kept.
    Arvore_Natureza_Pendente = Arvore_Atividade_Pendente = -1;
    UF_Caixa_Postal_Valida.clear();
}

void frmDadPJ::Vincula_Natureza_Juridica()
{
    // The qualified name picks the function of the namespace; inside the class the plain name
    // means this method.
    Dados_Cadastrais::Vincula_Natureza_Juridica(DaNatJur);
}

void frmDadPJ::Vincula_Atividade_Economica()
{
    Dados_Cadastrais::Vincula_Atividade_Economica(daAtEcon);
}

// ---------------------------------------------------------------- writing

Linha_Vinculada::Valores frmDadPJ::Valores_Campos() const
{
    // A state CB_UF lacks is never stored: it waits in its field for its test.
    const auto recusado = [](const QLineEdit *campo) {
        // An empty state is not refused: clearing the field is a valid edit and has to reach the
        // row.
        const QString uf = campo->text().trimmed();
        return !uf.isEmpty() && !UF_Valida(uf);
    };
    // Names of the columns to hold back. With a state in the address field that CB_UF lacks, only
    // Co_UF_Logradouro is left out; the other values are still written and the row keeps the state
    // it had.
    QStringList fora;
    if (recusado(TDBMUF_Logradouro))
        fora << QStringLiteral("Co_UF_Logradouro");
    if (recusado(TDBMUF_Caixa_Postal))
        fora << QStringLiteral("Co_UF_Caixa_Postal");
    Linha_Vinculada::Valores valores;
    // The base class collects the values of the fields; this override only filters them, by column
    // name.
    for (const auto &valor : Ficha_Cadastro::Valores_Campos())
        if (!fora.contains(valor.first))
            valores.append(valor);
    return valores;
}

bool frmDadPJ::Valida_Gravacao()
{
    // Checks the codes without a message and never stops the write: the result is true in every
    // case. A code not found is replaced, in field and label, by the last accepted one from the
    // record. An empty code is left empty.
    VarPublica::Mensagens_Ativas = 0;
    // The search is not a mere test: when it succeeds it also updates the record and the label, so
    // both match the code about to be written.
    if (!Valor(tdbmNatJur).isEmpty() && !Busca_Natureza_Juridica()) {
        Define_Valor(tdbmNatJur, registro().Co_Natureza_Juridica.trimmed());
        Mostra_Natureza(registro().No_Natureza_Juridica);
    }
    if (!Valor(TDBMAtEcon).isEmpty() && !Busca_Atividade_Economica()) {
        Define_Valor(TDBMAtEcon, registro().Co_Atividade_Economica.trimmed());
        Mostra_Atividade(registro().No_Atividade);
    }
    return true;
}

void frmDadPJ::Atualiza_Nome()
{
    // The 150 is the same length TDBTNome is created with. The record is updated before the
    // identification is shown again, so the bar can follow the new name.
    registro().No_Nome_Empresarial = User_Types_Public::Texto_Fixo(TDBTNome->text(), 150);
    Geral::Mostra_Identificacao_Barra();
}

// ---------------------------------------------------------------- leaving fields

void frmDadPJ::Sai_Campo(QWidget *campo)
{
    // Decides what leaving a field does. Codes and states are tested first, and their tests write
    // the row themselves; the name is written and then shown in the bar; the remaining listed
    // fields are just written.
    if (campo == TDBTNome) {
        Grava_Linha();
        Atualiza_Nome();
    } else if (campo == tdbmNatJur || campo == TDBMAtEcon) {
        // The cast holds because both fields compared above are line edits.
        Testa_Codigo(static_cast<QLineEdit *>(campo));
    } else if (campo == TDBMUF_Logradouro) {
        Testa_UF_Logradouro();
    } else if (campo == TDBMUF_Caixa_Postal) {
        // The postal box state has its fallback in a member of the form, while the address state
        // uses the shared record; hence the two different tests.
        Testa_UF(TDBMUF_Caixa_Postal, UF_Caixa_Postal_Valida);
    } else if (campo == cmbTipo_Logradouro) {
        // Written with the next write of the row or when the form closes.
    } else if (QList<QWidget *>{TDBTLogradouro, TDBTNumero, TDBTComplemento, TDBTBairro, cmbMunicipio, TDBMCEP,
                                TDBTDDDTel, TDBTTel, TDBTDDDFax, TDBTFax, TDBTCxPostal, TDBMCEPCxPostal, TDBTEMail}
                   .contains(campo)) {
        Grava_Linha();
    }
}

void frmDadPJ::Entra_Campo(QWidget *campo)
{
    // Runs on entry, before the user can change the text, so that a refused state can give way to
    // the one found here.
    if (campo == TDBMUF_Caixa_Postal)
        Guarda_UF_Valida(TDBMUF_Caixa_Postal, UF_Caixa_Postal_Valida);
}

// ---------------------------------------------------------------- codes

void frmDadPJ::Mostra_Natureza(const QString &descricao)
{
    // The label takes the text passed in, but the tooltip reads the record. Callers therefore
    // update the record first; otherwise the tooltip would show the previous description.
    lblNatJur->setText(descricao.trimmed());
    lblNatJur->setToolTip(Valor(tdbmNatJur).isEmpty() ? QString() : registro().No_Natureza_Juridica.trimmed());
}

void frmDadPJ::Mostra_Atividade(const QString &descricao)
{
    // The label shows the description as Rotulo_Atividade returns it, while the tooltip has the
    // record's own text. As with the legal nature, the record must be up to date before the call.
    lblAtEcon->setText(Rotulo_Atividade(descricao.trimmed()));
    lblAtEcon->setToolTip(Valor(TDBMAtEcon).isEmpty() ? QString() : registro().No_Atividade.trimmed());
}

bool frmDadPJ::Busca_Natureza_Juridica()
{
    // Looks the field's code up in the bound table. When nothing is found, it returns before
    // touching record or label, and callers rely on that to put the last accepted code back.
    const std::optional<Codigo> achado = Dados_Cadastrais::Busca_Natureza_Juridica(DaNatJur, Valor(tdbmNatJur));
    if (!achado)
        return false;
    // The record is written before Mostra_Natureza, whose tooltip reads it.
    registro().No_Natureza_Juridica = User_Types_Public::Texto_Fixo(achado->descricao, 70);
    registro().Co_Natureza_Juridica = achado->codigo;
    Mostra_Natureza(achado->descricao);
    return true;
}

bool frmDadPJ::Busca_Atividade_Economica()
{
    // Works as the search for the legal nature does, with a description of 195 characters in place
    // of 70; a failed search again leaves the record as it was.
    const std::optional<Codigo> achado = Dados_Cadastrais::Busca_Atividade_Economica(daAtEcon, Valor(TDBMAtEcon));
    if (!achado)
        return false;
    registro().Co_Atividade_Economica = achado->codigo;
    registro().No_Atividade = User_Types_Public::Texto_Fixo(achado->descricao, 195);
    Mostra_Atividade(achado->descricao);
    return true;
}

void frmDadPJ::Codigo_Change(QLineEdit *campo)
{
    // Only a field that has become empty matters here; a code still being typed is left for the
    // test on leaving.
    if (carregando || !Valor(campo).isEmpty())
        return;
    // Emptying the field empties the accepted code as well. If a wrong code is typed next, the
    // test puts back a blank and not the code that was deleted.
    if (campo == tdbmNatJur) {
        registro().Co_Natureza_Juridica.clear();
        registro().No_Natureza_Juridica.clear();
        Mostra_Natureza(QString());
    } else {
        registro().Co_Atividade_Economica.clear();
        registro().No_Atividade.clear();
        Mostra_Atividade(QString());
    }
}

bool frmDadPJ::Testa_Codigo(QLineEdit *campo)
{
    // Tests a code when its field is left. An accepted or empty code is written with the row and
    // gives true; an unknown one gives a message, is replaced and gives false.
    VarPublica::Mensagens_Ativas = -1;
    const bool natureza = campo == tdbmNatJur;
    // The order of the test matters: an empty field passes without a search, so a code can be
    // removed.
    const bool achado = Valor(campo).isEmpty() || (natureza ? Busca_Natureza_Juridica() : Busca_Atividade_Economica());
    if (!achado) {
        Mensagem(natureza ? QStringLiteral("020050") : QStringLiteral("020070"), MessageService::vbCritical);
        if (natureza) {
            // The failed search left the record alone, so it still holds the last accepted code
            // and description, and both go back on the screen.
            Define_Valor(campo, registro().Co_Natureza_Juridica.trimmed());
            Mostra_Natureza(registro().No_Natureza_Juridica);
        } else {
            Define_Valor(campo, registro().Co_Atividade_Economica.trimmed());
            Mostra_Atividade(registro().No_Atividade);
        }
        // The user is sent back to the same field, now with the earlier code in it. This path does
        // not call Grava_Linha itself.
        Devolve_Foco(campo);
        Conclui_Gravacao_Adiada();
        return false;
    }
    Grava_Linha();
    return true;
}

// ---------------------------------------------------------------- code trees

void frmDadPJ::Monta_Arvore_Natureza()
{
    // The nodes are made from the same source the code search uses, and the source is refreshed
    // once they have been made.
    trvNatJur->Monta(Monta_Nos_Natureza(DaNatJur));
    DaNatJur.refresh();
}

void frmDadPJ::Monta_Arvore_Atividade()
{
    // Follows the same order as the other tree: nodes first, then the refresh of the shared
    // source.
    trvAtEcon->Monta(Monta_Nos_Atividade(daAtEcon));
    daAtEcon.refresh();
}

// A code clicked in a tree is taken at once, and the row written.
void frmDadPJ::Clique_No(Seletor_Arvore *arvore, QTreeWidgetItem *no)
{
    // Field and record take the new code before the write, so the row receives it and not the old
    // one.
    Escolhe_No(arvore, no);
    VarPublica::Mensagens_Ativas = -1;
    Grava_Linha();
}

void frmDadPJ::Escolhe_No(Seletor_Arvore *arvore, QTreeWidgetItem *no)
{
    // Code and description both come from the text of the node's first column, without a search in
    // the table. The record is set before the label is shown, because the tooltip reads it.
    if (arvore == trvNatJur) {
        const Codigo c = Codigo_Natureza_No(no->text(0));
        Define_Valor(tdbmNatJur, c.codigo);
        registro().Co_Natureza_Juridica = c.codigo;
        registro().No_Natureza_Juridica = User_Types_Public::Texto_Fixo(c.descricao, 70);
        Mostra_Natureza(c.descricao);
    } else {
        const Codigo c = Codigo_Atividade_No(no->text(0));
        Define_Valor(TDBMAtEcon, c.codigo);
        registro().Co_Atividade_Economica = c.codigo;
        registro().No_Atividade = User_Types_Public::Texto_Fixo(c.descricao, 195);
        Mostra_Atividade(c.descricao);
    }
}

bool frmDadPJ::Tecla_Enter(QWidget *w)
{
    // The cast gives null for a widget of another kind, and the result is then false: Enter is
    // taken here only when the widget is one of the trees and the tree accepts it.
    auto *arvore = qobject_cast<Seletor_Arvore *>(w);
    return arvore && arvore->Tecla_Enter();
}

// ---------------------------------------------------------------- states

void frmDadPJ::Carrega_Municipios(const QString &uf)
{
    // The choice is kept across the refill and set again afterwards. A caller that wants the
    // municipality gone must call Limpa_Municipio first, or the old one would be set again here.
    const QString escolhido = Valor(cmbMunicipio);
    CarregaDados::Carrega_Combo_Tabela(daCB_MUNICIPIO, QStringLiteral("CB_MUNICIPIO"), uf.trimmed());
    Define_Valor(cmbMunicipio, escolhido);
    cmbMunicipio->update();
}

void frmDadPJ::Limpa_Municipio()
{
    // Empties the field and then writes just this one column to the row, without waiting for a
    // full write. A RuntimeError::Raised from the write is reported here and does not reach the
    // caller, which carries on with its next step.
    Define_Valor(cmbMunicipio, QString());
    try {
        Linha().Grava({{QStringLiteral("Co_Municipio"), QString()}});
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("TDBMUF_Logradouro_Change"));
    }
}

void frmDadPJ::TDBMUF_Logradouro_Change()
{
    // Text set while the form loads is no change by the user; without this check, loading could
    // clear the stored municipality.
    if (carregando)
        return;
    const QString uf = TDBMUF_Logradouro->text().trimmed();
    try {
        // Compares the typed state with the last accepted one in the record. The record itself is
        // not changed here; that happens when the field is left and Testa_UF_Logradouro accepts
        // the state.
        switch (Avalia_Mudanca_UF(uf, registro().Co_UF_Logradouro)) {
        case Mudanca_UF::Nenhuma:
            break;
        // The list is only turned on; its contents and the chosen municipality stay.
        case Mudanca_UF::Habilita:
            Habilita(cmbMunicipio, true);
            break;
        // The municipality is cleared before the list is refilled, since Carrega_Municipios sets
        // the current choice again: a town of the old state would otherwise be carried into the
        // new one.
        case Mudanca_UF::Troca_Estado:
            Habilita(cmbMunicipio, true);
            Limpa_Municipio();
            Carrega_Municipios(uf);
            Grava_Linha();
            break;
        // Only turns the list off. The municipality is kept, so nothing is lost while the state is
        // unfinished.
        case Mudanca_UF::Desabilita:
            Habilita(cmbMunicipio, false);
            break;
        // Same order as for a change of state, with an empty state for the list, which is then
        // turned off.
        case Mudanca_UF::Limpa:
            Limpa_Municipio();
            Carrega_Municipios(QString());
            Grava_Linha();
            Habilita(cmbMunicipio, false);
            break;
        }
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("TDBMUF_Logradouro_Change"));
    }
}

bool frmDadPJ::Testa_UF_Logradouro()
{
    VarPublica::Mensagens_Ativas = -1;
    const QString uf = TDBMUF_Logradouro->text().trimmed();
    // An empty state passes and is handled further down; only a filled one missing from CB_UF is
    // refused. The list goes off before the message is shown.
    if (!uf.isEmpty() && !UF_Valida(uf)) {
        Habilita(cmbMunicipio, false);
        Mensagem(QStringLiteral("999992"), MessageService::vbCritical);
        // The last accepted state comes back; the list stays off until the
        // field is changed or left again.
        Define_Valor(TDBMUF_Logradouro, registro().Co_UF_Logradouro.trimmed());
        // Focus returns to the field, and the false result comes before the record is touched, so
        // the last accepted state stays in it.
        Devolve_Foco(TDBMUF_Logradouro);
        Conclui_Gravacao_Adiada();
        return false;
    }
    if (!uf.isEmpty())
        Habilita(cmbMunicipio, true);
    // From here on this is the accepted state. If SP is accepted and a refused state is typed
    // next, it is SP that comes back.
    registro().Co_UF_Logradouro = User_Types_Public::Texto_Fixo(uf, 2);
    try {
        // The municipality survives this refill when the state has been accepted again, because
        // Carrega_Municipios keeps the current choice.
        Carrega_Municipios(uf);
        // No state means no municipality: it is cleared in field and row, and the list stays off.
        if (uf.isEmpty()) {
            Limpa_Municipio();
            Habilita(cmbMunicipio, false);
        }
    } catch (const RuntimeError::Raised &falha) {
        Relata_Falha(falha.error.number, falha.error.description, QStringLiteral("TDBMUF_Logradouro_Validate"));
    }
    // Also reached when loading the list failed and was reported: the other edits are still
    // written.
    Grava_Linha();
    return true;
}

// ---------------------------------------------------------------- keys and closing

void frmDadPJ::Tecla_Colar()
{
    // Writes the row at once, then carries the name over to the record and the bar, the same two
    // steps as on leaving the name field.
    Grava_Linha();
    Atualiza_Nome();
}

void frmDadPJ::Fechamento_Janela()
{
    // Both tests run whatever the first one finds, since their results are not used. Unlike the
    // replacements in Descarrega, a refused address state brings up a message here.
    Testa_UF_Logradouro();
    Testa_UF(TDBMUF_Caixa_Postal, UF_Caixa_Postal_Valida);
}

void frmDadPJ::Descarrega()
{
    // A state CB_UF lacks gives way, silently, to the last valid one.
    Repoe_UF_Invalida(TDBMUF_Caixa_Postal, UF_Caixa_Postal_Valida);
    // Comes before the write below: Valores_Campos holds back a refused state, so with valid ones
    // in the fields both state columns are written too. The address state falls back to the
    // record, the postal box state to the form's member.
    Repoe_UF_Invalida(TDBMUF_Logradouro, registro().Co_UF_Logradouro.trimmed());
    // Every pending edit, the fields that have no exit handling included.
    Grava_Linha(true);
    // The row is read back after the write, and the shared record is loaded only if the reading
    // succeeds; otherwise it keeps its present contents.
    if (Linha().Le())
        User_Types_Public::Carrega_Declaracao_Corrente(Linha().Registro());
    VarPublica::Mensagens_Ativas = -1;
    // Comes after the reload, so the name in the field is the last one put in the record and shown
    // in the bar, even when the row could not be read.
    Atualiza_Nome();
}
