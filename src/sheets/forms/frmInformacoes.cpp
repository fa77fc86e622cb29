#include "frmInformacoes.h"

#include "Calculo_Generico_Celula.h"
#include "Grade_Linhas.h"
#include "foundation/Leitura_Resposta.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/HelpViewer.h"
#include "sheets/model/Config_Fichas.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const tpDefinicaoFicha &Definicao()
{
    return User_Types_Public::Definicao_Ficha;
}

QString Forma_Tributacao()
{
    return User_Types_Public::Declaracao_Corrente.In_Forma_Tributacao.trimmed();
}

const QList<Grupo_Opcoes::Opcao> Sim_Nao = {{2, QStringLiteral("Sim")}, {1, QStringLiteral("Não")}};
const QList<Grupo_Opcoes::Opcao> Metodos = {{1, QStringLiteral("Custo Médio Ponderado")},
                                            {2, QStringLiteral("PEPS")},
                                            {3, QStringLiteral("Arbitramento - art. 296, Inc. I e II, do RIR/99")}};

Descricao_Informacoes Real()
{
    Descricao_Informacoes d;
    d.formulario = QStringLiteral("frmInformacoesReal");
    d.painel = QStringLiteral("Picture2");
    d.grupos = {
        {QStringLiteral("optEscrituracao"), {}, QStringLiteral("15.Escrituração em Meio Magnético:"), Sim_Nao,
         &VarPublica::Ficha_67A_Linha_15},
        {QStringLiteral("optAlteracao"), {},
         QStringLiteral("16.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:"), Sim_Nao,
         &VarPublica::Ficha_67A_Linha_16},
        {QStringLiteral("OptOpcao"), {},
         QStringLiteral(" 17.Opção pela Escrit., no Ativo, da Base de Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):"),
         Sim_Nao, &VarPublica::Ficha_67A_Linha_17},
        {QStringLiteral("OptMetodo"), {}, QStringLiteral(" 18.Método de Avaliação de Estoques:"), Metodos,
         &VarPublica::Ficha_67A_Linha_18},
    };
    d.aposUltimaColuna = [](Config_Grid::Grade &) { return 0; };
    d.abaixoUltimaLinha = [](Config_Grid::Grade &) { return 0; };
    d.enterPercorreGrupos = true;
    d.linhaRetorno = [] { return int(Definicao().Nu_Pri_Lin_Foco_col1); };
    return d;
}

// The last amount line of the second column, where the keys leave for the groups.
bool Ultima_Linha_Segunda_Coluna(Config_Grid::Grade &grade)
{
    return grade.coluna() == 3 && grade.linha() == Definicao().Nu_Ult_Lin_Util_col2;
}

// The groups (by position) whose answers, in the fields named, the
// declaration's form of taxation does not ask.
QList<int> Nao_Perguntadas(QStringView ficha, std::initializer_list<QStringView> campos)
{
    QList<int> grupos;
    int g = 0;
    for (const QStringView campo : campos) {
        if (!Leitura_Resposta::Perguntada(ficha, campo, Forma_Tributacao()))
            grupos << g;
        ++g;
    }
    return grupos;
}

Descricao_Informacoes Presumido_Arbitrado()
{
    Descricao_Informacoes d;
    d.formulario = QStringLiteral("frmInformacoesPresuArbit");
    d.valoresPorPeriodo = 2;
    d.painel = QStringLiteral("Picture3");
    d.grupos = {
        {QStringLiteral("optLivroContabil"), QStringLiteral("FrmLivroContabil"), QStringLiteral("13.Escrituração:"),
         {{1, QStringLiteral("Livro-Caixa")}, {2, QStringLiteral("Contábil")}}, &VarPublica::Ficha_67B_Linha_13},
        {QStringLiteral("optRegime"), QStringLiteral("FrmRegime"), QStringLiteral("14.Regime de Apuração das Receitas:"),
         {{1, QStringLiteral("Caixa")}, {2, QStringLiteral("Competência")}}, &VarPublica::Ficha_67B_Linha_14},
        {QStringLiteral("OptMetodo"), QStringLiteral("FrmMetodo"), QStringLiteral("15.Método de Avaliação de Estoques:"),
         Metodos, &VarPublica::Ficha_67B_Linha_15},
    };
    d.titulos = {{0, QStringLiteral("Discriminação")}};
    // Under arbitrated profit none of the three questions is asked: the
    // groups are grey, and a grey group takes no hand-over (Down below the
    // last amount stays on it), so that nothing is answered there.
    d.desabilitados = [] { return Nao_Perguntadas(u"67B", {u"Linha_13", u"Linha_14", u"Linha_15"}); };
    const auto primeiroGrupo = [](Config_Grid::Grade &grade) { return Ultima_Linha_Segunda_Coluna(grade) ? 0 : -1; };
    d.aposUltimaColuna = primeiroGrupo;
    d.abaixoUltimaLinha = primeiroGrupo;
    d.enterPercorreGrupos = true;
    d.linhaRetorno = [] { return int(Definicao().Nu_Pri_Lin_Foco_col1); };
    return d;
}

Descricao_Informacoes Previdenciarias()
{
    Descricao_Informacoes d;
    d.formulario = QStringLiteral("frmInformacoesPrevidenciarias");
    d.acima = true;
    d.painel = QStringLiteral("Picture2");
    d.grupos = {{QStringLiteral("optSimNao"), QStringLiteral("FrmEntidade"),
                 QStringLiteral("ENTIDADE IMUNE/ISENTA DE CONTRIBUIÇÃO PREVIDENCIÁRIA:"),
                 {{1, QStringLiteral("SIM")}, {2, QStringLiteral("NÃO")}}, &VarPublica::Ficha_70_Imune_Isenta}};
    // Only immune and exempt entities answer it.
    d.desabilitados = [] { return Nao_Perguntadas(u"70", {u"In_Entidade_Imune_Isenta"}); };
    d.acimaPrimeiraLinha = true;
    d.linhaRetorno = [] {
        const bool qualificacao1 = User_Types_Public::Declaracao_Corrente.In_Qualificacao_PJ.trimmed() == u"1";
        return Definicao().Nu_Pri_Lin_Foco_col1 + (qualificacao1 ? 0 : 7);
    };
    return d;
}

Descricao_Informacoes Resumo_Entrada_Saida()
{
    Descricao_Informacoes d;
    d.formulario = QStringLiteral("frmResumoEntradaSaida");
    d.acima = true;
    d.painel = QStringLiteral("Picture2");
    d.primeiraOpcao = Leitura_Resposta::Opcoes_Desde_Zero;
    d.grupos = {{QStringLiteral("optSimNao"), {},
                 QStringLiteral("PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN QTS Nº 243/2002, COM REDAÇÃO DAS IN QTS "
                                "Nº 382/2003 E 703/2006:"),
                 {{0, QStringLiteral("NÃO")}, {1, QStringLiteral("SIM")}}, &VarPublica::Ficha_29A_PJ_Enquadrada}};
    d.titulos = {{0, QStringLiteral("Discriminação")}, {2, QStringLiteral("Valor")}};
    d.acimaPrimeiraLinha = true;
    d.linhaRetorno = [] { return int(Definicao().Nu_Pri_Lin_Foco_col1); };
    return d;
}

// A question the declaration does not ask: it cannot be answered, and its
// caption and buttons show it in grey over the grey panel. The sheet's navy
// text is set for every state, so that the grey of a disabled text is set
// here.
void Desabilita(Grupo_Opcoes *grupo)
{
    grupo->setEnabled(false);
    QPalette cinza = grupo->palette();
    cinza.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    for (const QPalette::ColorRole papel : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        cinza.setColor(QPalette::Disabled, papel, QColor(0x80, 0x80, 0x80));
    grupo->setPalette(cinza);
    grupo->setAutoFillBackground(true);
}

}

Descricao_Informacoes frmInformacoes::Descricao(const QString &formulario)
{
    if (formulario == u"frmInformacoesReal")
        return Real();
    if (formulario == u"frmInformacoesPresuArbit")
        return Presumido_Arbitrado();
    if (formulario == u"frmInformacoesPrevidenciarias")
        return Previdenciarias();
    return Resumo_Entrada_Saida();
}

frmInformacoes::frmInformacoes(const Descricao_Informacoes &descricao, QWidget *pai)
    : Ficha_Linhas(descricao.formulario, descricao.valoresPorPeriodo, pai), m_descricao(descricao)
{
    HelpViewer::defineContexto(this, VarPublica::Contexto_Ajuda);
    Primeira_Pintura = -1;

    Painel = new QFrame(this);
    Painel->setObjectName(m_descricao.painel);
    Painel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(Painel);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int g = 0; g < m_descricao.grupos.size(); ++g) {
        const Grupo_Informacao &info = m_descricao.grupos[g];
        auto *grupo = new Grupo_Opcoes(info.nome, info.rotulo, info.opcoes, false, Painel);
        layout->addWidget(grupo);
        Grupos << grupo;
        connect(grupo, &Grupo_Opcoes::escolhido, this, [this, g](int indice) { Escolhe(g, indice); });
        connect(grupo, &Grupo_Opcoes::enter, this, [this, g] { Enter(g); });
        connect(grupo, &Grupo_Opcoes::focoEntrou, this, [this] {
            Saiu_Das_Opcoes = 0;
            TDBGrid1->defineEstiloCursor(5);
        });
        connect(grupo, &Grupo_Opcoes::focoSaiu, this, [this] { Saiu_Das_Opcoes = -1; });
    }
    Insere_Painel(Painel, m_descricao.acima);
    for (const auto &[coluna, titulo] : m_descricao.titulos)
        TDBGrid1->defineTituloColuna(coluna, titulo);

    Carrega();
    Mostra_Respostas();
    for (int g : m_descricao.desabilitados())
        Desabilita(Grupos[g]);

    auto passagem = [this](const std::function<int(Config_Grid::Grade &)> &alvo) -> Passagens_Opcoes::Passagem {
        if (!alvo)
            return {};
        return [this, alvo](Config_Grid::Grade &grade) {
            if (const int g = alvo(grade); g >= 0)
                Foca_Grupo(g, true);
        };
    };
    Passagens_Opcoes::Passagem acima;
    if (m_descricao.acimaPrimeiraLinha)
        acima = [this](Config_Grid::Grade &) { Foca_Grupo(0, false); };
    Passagens_Opcoes::Instala(this, passagem(m_descricao.aposUltimaColuna), passagem(m_descricao.abaixoUltimaLinha),
                              acima);
}

Grupo_Opcoes *frmInformacoes::grupo(const QString &nome) const
{
    for (Grupo_Opcoes *g : Grupos)
        if (g->objectName() == nome)
            return g;
    return nullptr;
}

// The option each stored answer chooses, the answer left as it is: a group
// whose answer chooses none of its buttons shows no choice; 29A's empty
// answer shows "NÃO".
void frmInformacoes::Mostra_Respostas()
{
    for (int g = 0; g < Grupos.size(); ++g)
        Mostra_Resposta(g);
}

void frmInformacoes::Mostra_Resposta(int grupo)
{
    const QString &resposta = *m_descricao.grupos[grupo].resposta;
    Grupos[grupo]->seleciona(Leitura_Resposta::Escolha(resposta, m_descricao.primeiraOpcao));
}

void frmInformacoes::Primeira_Colocacao()
{
    Mostra_Respostas();
    Posiciona_Inicio();
    TDBGrid1->defineEstiloCursor(2);
}

void frmInformacoes::Ativacao()
{
    if (Primeira_Pintura == 0)
        Mostra_Respostas();
}

void frmInformacoes::Escolhe(int grupo, int indice)
{
    TDBGrid1->defineEstiloCursor(5);
    QString &resposta = *m_descricao.grupos[grupo].resposta;
    // A sheet that cannot change keeps its answer, and the cell being typed
    // what it held, under one message.
    if (!Config_Fichas::Ficha_Alteravel()) {
        TDBGrid1->cancelaEdicao();
        Mostra_Resposta(grupo);
        return;
    }
    // The cell being typed is stored before the answer changes. The answer
    // is stored in every row of the sheet: a place that a row out of place
    // may stand for, or that two rows hold, keeps it as stored.
    TDBGrid1->confirmaEdicao();
    if (QString::number(indice) != resposta && Calculo_Generico::Recusa_Lugar_Incerto(std::nullopt)) {
        Mostra_Resposta(grupo);
        return;
    }
    resposta = QString::number(indice);
}

bool frmInformacoes::Foca_Grupo(int grupo, bool primeira)
{
    if (grupo < 0 || grupo >= Grupos.size() || !Grupos[grupo]->isEnabled())
        return false;
    QString &resposta = *m_descricao.grupos[grupo].resposta;
    int botao = Leitura_Resposta::Escolha(resposta, m_descricao.primeiraOpcao);
    // A group with no choice takes the focus on its first option; entering
    // it from the grid or the group before, where "0" is no answer, chooses
    // that option.
    if (botao < 0) {
        botao = m_descricao.primeiraOpcao;
        // On a sheet that cannot change, the first button takes the focus
        // without being chosen: only the user's own choice is refused.
        if (primeira && m_descricao.primeiraOpcao > 0 && Config_Fichas::Ficha_Em_Memoria().alteravel()) {
            resposta = QString::number(botao);
            Grupos[grupo]->seleciona(botao);
        }
    }
    if (!Grupos[grupo]->foca(botao))
        return false;
    TDBGrid1->defineEstiloCursor(5);
    return true;
}

void frmInformacoes::Enter(int grupo)
{
    if (m_descricao.enterPercorreGrupos && VarPublica::Modo_Edicao.toUpper() == u"EDICAO")
        for (int g = grupo + 1; g < Grupos.size(); ++g)
            if (Foca_Grupo(g, true))
                return;
    Volta_Grade();
}

void frmInformacoes::Volta_Grade()
{
    TDBGrid1->vaiPara(m_descricao.linhaRetorno(), Definicao().Nu_Pri_Col_Captacaocol1);
    TDBGrid1->defineEstiloCursor(2);
    TDBGrid1->focaGrade();
}
