#include "Geral.h"

#include "Banco.h"
#include "Formularios.h"
#include "UiHooks.h"
#include "User_Types_Public.h"
#include "VarPublica.h"
#include "platform/MessageService.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeError.h"
#include "platform/StatementCache.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace Geral {

namespace {

// The columns of the dictionary cache, in order; the folder's name comes from DIC_PASTAS.
constexpr const char *Colunas_Dicionario[30] = {
    "a.Nu_Ficha", "a.In_Mensal_Trimestral_Anual", "a.No_Descricao", "a.No_Descricao_Impressao", "b.No_Pasta",
    "a.Nu_Max_Colunas", "a.Nu_Max_Linhas", "a.Nu_Pri_Col_Captacaocol1", "a.Nu_Ult_Col_Captacaocol1",
    "a.Nu_Pri_Lin_Util_col1", "a.Nu_Ult_Lin_Util_col1", "a.Nu_Pri_Lin_Foco_col1", "a.Nu_Pri_Col_Captacaocol2",
    "a.Nu_Ult_Col_Captacaocol2", "a.Nu_Pri_Lin_Util_col2", "a.Nu_Ult_Lin_Util_col2", "a.Nu_Pri_Lin_Foco_col2",
    "a.Nu_Pri_Col_Captacaocol3", "a.Nu_Ult_Col_Captacaocol3", "a.Nu_Pri_Lin_Util_col3", "a.Nu_Ult_Lin_Util_col3",
    "a.Nu_Pri_Lin_Foco_col3", "a.Ds_Cabec_Col1", "a.Ds_Cabec_Col2", "a.Ds_Cabec_Col3", "a.No_Tabela",
    "a.Nu_Tamanho_Registro", "a.Nu_Pri_Cpo_Tabela", "a.nu_ult_cpo_tabela", "a.Nu_Qtd_Colunas",
};

// Columns held as text, a Null as ""; the others as the database gives them.
bool Coluna_Texto(int coluna)
{
    switch (coluna) {
    case 1: case 3: case 4: case 22: case 23: case 24: case 25:
        return true;
    default:
        return false;
    }
}

// The sheet codes already reported as missing from the dictionary in this run.
QSet<QString> &Fichas_Ausentes_Informadas()
{
    static QSet<QString> codigos;
    return codigos;
}

QSqlQuery Consulta(const QString &sql)
{
    QSqlQuery q(Banco::db());
    if (!q.exec(sql))
        throw RuntimeError::Raised(RuntimeError::fromSql(q.lastError()));
    return q;
}

// Each row makes the table one entry larger and stores its name at its code:
// codes from 0 up, one per row, fill it exactly; a code beyond its end grows it.
QStringList Carrega_Tabela_Codigos(const QString &sql)
{
    QStringList tabela;
    QSqlQuery q = Consulta(sql);
    while (q.next()) {
        tabela.append(QString());
        if (q.value(0).isNull())
            continue;
        const int codigo = q.value(0).toInt();
        if (codigo < 0)
            continue;
        while (tabela.size() <= codigo)
            tabela.append(QString());
        tabela[codigo] = q.value(1).isNull() ? QString() : q.value(1).toString();
    }
    return tabela;
}

}

void Carrega_Simbolos()
{
    VarPublica::Tabela_Simbolos =
        Carrega_Tabela_Codigos(QStringLiteral("SELECT Co_Simbolo, No_Simbolo FROM DIC_SIMBOLO ORDER BY Co_Simbolo"));
}

void Carrega_Mascaras()
{
    VarPublica::Tabela_Mascaras =
        Carrega_Tabela_Codigos(QStringLiteral("SELECT Co_Mascara, No_Mascara FROM DIC_MASCARA ORDER BY Co_Mascara"));
}

// Sheets whose folder is not in DIC_PASTAS are left out. The order is fixed, so
// that a row index means the same sheet on every run.
void Carrega_Dicionario_Fichas()
{
    QStringList colunas;
    for (const char *c : Colunas_Dicionario)
        colunas << QString::fromLatin1(c);
    QSqlQuery q = Consulta(QStringLiteral("SELECT %1 FROM DIC_FICHAS a JOIN DIC_PASTAS b ON a.Nu_Pasta = b.Nu_Pasta "
                                          "ORDER BY a.Nu_Ficha")
                               .arg(colunas.join(QStringLiteral(", "))));
    QList<std::array<QVariant, 30>> dicionario;
    while (q.next()) {
        std::array<QVariant, 30> linha;
        for (int c = 0; c < 30; ++c) {
            const QVariant v = q.value(c);
            linha[c] = Coluna_Texto(c) ? QVariant(v.isNull() ? QString() : v.toString()) : v;
        }
        dicionario.append(linha);
    }
    VarPublica::Dicionario_Fichas = dicionario;
    VarPublica::Ultima_Ficha_Dicionario = static_cast<short>(dicionario.size() - 1);
    Fichas_Ausentes_Informadas().clear();
}

namespace {

// The sheet's row of the dictionary in memory; -1 where it has none.
int Posicao_No_Dicionario(const QString &ficha)
{
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, dicionario.size() - 1);
    for (int linha = 0; linha <= ultima; ++linha)
        if (dicionario[linha][0].toString() == ficha)
            return linha;
    return -1;
}

}

bool Ficha_No_Dicionario(const QString &ficha)
{
    return Posicao_No_Dicionario(ficha) >= 0;
}

QVariant Obtem_Atributo_Ficha(const QString &ficha, int coluna)
{
    if (coluna < 0 || coluna >= 30)
        return QVariant();
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, dicionario.size() - 1);
    if (const int linha = Posicao_No_Dicionario(ficha); linha >= 0)
        return dicionario[linha][coluna];
    // The callers rely on getting a value; but a sheet the program asks for and
    // the delivered dictionary lacks means broken data, which must not pass unseen.
    if (!Fichas_Ausentes_Informadas().contains(ficha)) {
        Fichas_Ausentes_Informadas().insert(ficha);
        Formularios::Trata_Erro_Execucao(
            RuntimeError::NoCurrentRecord,
            QStringLiteral("A ficha \"%1\" não consta do dicionário de fichas. Os dados do programa estão "
                           "incompletos: reinstale o aplicativo.")
                .arg(ficha));
    }
    return ultima >= 0 ? dicionario[0][coluna] : QVariant();
}

void Ajusta_Menus_Por_Quantidade(int quantidade)
{
    UiHooks::Ajusta_Menus_Por_Quantidade(quantidade);
}

void Ajusta_Botoes_Por_Quantidade(int quantidade)
{
    UiHooks::Ajusta_Botoes_Por_Quantidade(quantidade);
}

void Habilita_Navegacao(bool ligada)
{
    UiHooks::Habilita_Navegacao(ligada);
}

QString Obtem_Mensagem(const QString &codigo)
{
    // The operation's statement when a cache is open: a long run (an import
    // of a file with many refusals) shows or records message after message.
    const StatementCache::Statement q(Banco::db(),
                                      QStringLiteral("SELECT No_Mensagem FROM CB_MENSAGENS WHERE CO_MENSAGEM = ?"));
    q->bind(0, codigo);
    if (!q->select())
        throw RuntimeError::Raised(RuntimeError::fromSql(q->lastError()));
    if (q->next())
        return q->value(0).toString();
    return QStringLiteral("**** Mensagem não disponível **** ") + Geral::Retorna_Quebra_Linha()
        + QStringLiteral(" Código: ") + codigo;
}

namespace {

// Each value replaces its placeholder once, left to right: a value that holds
// a placeholder of its own is not expanded again. The line-break mark comes
// after the values, so "##1" keeps its first "#" before value 1.
QString Monta_Texto(QString texto, const std::optional<QString> *const (&valores)[4])
{
    for (int i = 0; i < 4 && valores[i]->has_value(); ++i)
        texto.replace(QStringLiteral("#%1").arg(i + 1), **valores[i]);
    texto.replace(QStringLiteral("##"), Geral::Retorna_Quebra_Linha());
    return texto;
}

}

int Exibe_Mensagem(const QString &codigo, int estilo, const QString & /*titulo*/,
                   const std::optional<QString> &valor1, const std::optional<QString> &valor2,
                   const std::optional<QString> &valor3, const std::optional<QString> &valor4,
                   const std::optional<QString> &modoLista, const QString &textoSubstituto,
                   const QString &detalhe)
{
    const QString base = textoSubstituto.trimmed().isEmpty() ? Obtem_Mensagem(codigo) : textoSubstituto;
    const std::optional<QString> *const valores[4] = {&valor1, &valor2, &valor3, &valor4};
    const QString texto = Monta_Texto(base, valores);

    // The box counts as open while the navigation is switched around it too.
    const MessageService::OpenScope aberta;
    if (VarPublica::Modo_Edicao != u"Edicao")
        return MessageService::show(texto, estilo, QString(), detalhe);

    // A sheet is being edited: the box, when the sheet allows one, must not let
    // the user wander off to another sheet while it is up.
    const bool liberaNavegacao = !modoLista || *modoLista == u"GRID";
    UiHooks::Habilita_Navegacao(false);
    int resposta = 0;
    try {
        if (VarPublica::Mensagens_Ativas == -1) {
            resposta = MessageService::show(texto, estilo, QString(), detalhe);
            // Printing a receipt is not offered from inside a sheet.
            if (texto == u"Deseja imprimir o recibo agora?" && resposta == MessageService::vbYes) {
                MessageService::show(QStringLiteral("Impressão não disponível"), MessageService::vbOKOnly);
                resposta = MessageService::vbNo;
            }
        }
    } catch (...) {
        if (liberaNavegacao)
            UiHooks::Habilita_Navegacao(true);
        throw;
    }
    if (liberaNavegacao) {
        UiHooks::Habilita_Navegacao(true);
        UiHooks::Devolve_Foco_Arvore();
    }
    return resposta;
}

}

namespace Geral {

QString Monta_Titulo_Trimestre(int trimestre)
{
    const QString &estimativa = User_Types_Public::Declaracao_Corrente.In_Periodos_Estimativa;
    int quantidade = 0;
    for (QChar c : estimativa)
        if (c >= u'0' && c <= u'9')
            quantidade += c.unicode() - u'0';
    const bool porEstimativa = trimestre >= 1 && trimestre <= estimativa.size() && estimativa[trimestre - 1] == u'1';
    if (!porEstimativa)
        return QString::number(trimestre) + QStringLiteral("º Trimestre");
    if (quantidade >= 2)
        return trimestre <= 2 ? QStringLiteral("1º Período") : QStringLiteral("2º Período");
    return VarPublica::Ficha_Corrente == u"27" ? QStringLiteral(" ") : QString();
}

namespace {

using Linha_Dicionario = std::array<QVariant, 30>;

short Inteiro(const QVariant &valor)
{
    return static_cast<short>(valor.toInt());
}

// The row's columns in the order of the definition's fields.
tpDefinicaoFicha Definicao(const Linha_Dicionario &c)
{
    tpDefinicaoFicha d;
    d.Nu_Ficha = c[0].toString();
    d.In_Mensal_Trimestral_Anual = c[1].toString();
    d.No_Descricao = c[2].toString();
    d.No_Descricao_Impressao = c[3].toString();
    d.No_Pasta = c[4].toString();
    d.Nu_Max_Colunas = Inteiro(c[5]);
    d.Nu_Max_Linhas = Inteiro(c[6]);
    d.Nu_Pri_Col_Captacaocol1 = Inteiro(c[7]);
    d.Nu_Ult_Col_Captacaocol1 = Inteiro(c[8]);
    d.Nu_Pri_Lin_Util_col1 = Inteiro(c[9]);
    d.Nu_Ult_Lin_Util_col1 = Inteiro(c[10]);
    d.Nu_Pri_Lin_Foco_col1 = Inteiro(c[11]);
    d.Nu_Pri_Col_Captacaocol2 = Inteiro(c[12]);
    d.Nu_Ult_Col_Captacaocol2 = Inteiro(c[13]);
    d.Nu_Pri_Lin_Util_col2 = Inteiro(c[14]);
    d.Nu_Ult_Lin_Util_col2 = Inteiro(c[15]);
    d.Nu_Pri_Lin_Foco_col2 = Inteiro(c[16]);
    d.Nu_Pri_Col_Captacaocol3 = Inteiro(c[17]);
    d.Nu_Ult_Col_Captacaocol3 = Inteiro(c[18]);
    d.Nu_Pri_Lin_Util_col3 = Inteiro(c[19]);
    d.Nu_Ult_Lin_Util_col3 = Inteiro(c[20]);
    d.Nu_Pri_Lin_Foco_col3 = Inteiro(c[21]);
    d.Ds_Cabec_Col1 = c[22].toString();
    d.Ds_Cabec_Col2 = c[23].toString();
    d.Ds_Cabec_Col3 = c[24].toString();
    d.No_Tabela = c[25].toString();
    d.Nu_Tamanho_Registro = Inteiro(c[26]);
    d.Nu_Pri_Cpo_Tabela = Inteiro(c[27]);
    d.nu_ult_cpo_tabela = Inteiro(c[28]);
    d.Nu_Qtd_Colunas = Inteiro(c[29]);
    return d;
}

}

void Carrega_Dicionario_Ficha(const QString &ficha)
{
    const auto &dicionario = VarPublica::Dicionario_Fichas;
    const int ultima = std::min<int>(VarPublica::Ultima_Ficha_Dicionario, static_cast<int>(dicionario.size()) - 1);
    for (int i = 0; i <= ultima; ++i) {
        if (dicionario[i][0].toString() == ficha) {
            User_Types_Public::Definicao_Ficha = Definicao(dicionario[i]);
            return;
        }
    }
    // A sheet the dictionary lacks would be built, written or printed with the
    // definition of another: it goes on with the first row, as the callers
    // expect a definition, but the fault in the delivered data is reported, once
    // a run as by every other lookup of the dictionary.
    Obtem_Atributo_Ficha(ficha, 0);
    User_Types_Public::Definicao_Ficha = ultima < 0 ? tpDefinicaoFicha() : Definicao(dicionario.first());
}

bool ExisteArquivo(const QString &caminho)
{
    if (caminho.trimmed().isEmpty())
        return false;
    const QFileInfo arquivo(caminho);
    return QFileInfo::exists(ProgramFiles::localiza(arquivo.path(), arquivo.fileName()));
}

}
