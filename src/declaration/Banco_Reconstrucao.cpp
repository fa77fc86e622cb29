#include "Banco_Reconstrucao.h"

#include "Linhas_Tabela.h"
#include "Registro_Declaracao.h"
#include "foundation/Banco.h"
#include "foundation/Formularios.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/RuntimeError.h"
#include "platform/TransactionScope.h"

#include <initializer_list>

namespace Banco {

namespace {

using Linhas_Tabela::Levanta;

bool Em(const QString &valor, std::initializer_list<const char16_t *> valores)
{
    for (const char16_t *v : valores)
        if (valor == QStringView(v))
            return true;
    return false;
}

// The old and the new answer strings, by the positions (from 1) of the
// answers: 1 form of taxation, 2 form of assessment, 3 qualification, 4-5
// entity type, 6 rural activity, 7 rectifying flag, 8 electoral donations, 9
// exploration profit, 10 profits abroad, 11 funds and clubs, 12 foreign
// operations with related persons, 13 exemption or reduction, 14 Refis, 15
// Paes, 16-19 quarter assessments, 20 to 39 the answers of the questionnaire.
struct Respostas
{
    QString antigas;
    QString novas;

    QString O(int p, int tamanho = 1) const { return antigas.mid(p - 1, tamanho); }
    QString N(int p, int tamanho = 1) const { return novas.mid(p - 1, tamanho); }
    bool mudou(int p, int tamanho = 1) const { return O(p, tamanho) != N(p, tamanho); }

    QString tipoAntigo() const { return O(4, 2); }
    QString tipoNovo() const { return N(4, 2); }
    bool mudouTipo() const { return mudou(4, 2); }
    bool mudouTrimestres() const { return mudou(16, 4); }

    // Exactly one of the two forms of taxation among the codes.
    bool umaForma(std::initializer_list<const char16_t *> formas) const
    {
        return Em(O(1), formas) != Em(N(1), formas);
    }
    // Changes of form that keep the same books: real to real with arbitrated
    // quarters, presumed to presumed with arbitrated quarters, and back.
    bool mudancaFormaPermitida() const
    {
        const QString par = O(1) + N(1);
        return par == u"14" || par == u"25" || par == u"41" || par == u"52";
    }
    // Both forms among real profit (with or without arbitrated quarters) and
    // the qualification moving between two of its values 1, 2 and 3.
    bool mudancaQualificacaoLucroReal() const
    {
        return Em(O(1), {u"1", u"4"}) && Em(N(1), {u"1", u"4"}) && Em(O(3), {u"1", u"2", u"3"})
            && Em(N(3), {u"1", u"2", u"3"}) && O(3) != N(3);
    }
    // A change of a governing answer that makes the computed line sheets start again.
    bool regraC() const
    {
        return mudou(1) || mudou(2) || mudou(3) || (O(14) == u"1" && N(14) == u"1" && mudouTrimestres());
    }
};

bool Tipo_Balanco_Proprio(const QString &tipo)
{
    return Em(tipo, {u"06", u"11", u"12"});
}

// ------------------------------------------------------------------ deletions

void Exclui_Linhas_Tabela(const QString &tabela, int id, const QString &ficha = QString())
{
    const Linhas_Tabela::tpTabela t = Linhas_Tabela::Tabela(tabela);
    if (ficha.isEmpty())
        Linhas_Tabela::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ?").arg(t.sql), {id});
    else
        Linhas_Tabela::Executa(QStringLiteral("DELETE FROM %1 WHERE In_Declaracao = ? AND %2 = ?")
                    .arg(t.sql, Linhas_Tabela::Coluna(t, QStringLiteral("In_Ficha"))),
                {id, ficha});
}

// The data table of a sheet number.
QString Tabela_Da_Ficha(int numero)
{
    const QString tabela = VarPublica::Tabela_Ficha.at(static_cast<std::size_t>(numero)).trimmed();
    if (tabela.isEmpty())
        Levanta(RuntimeError::TableNotFound,
                QStringLiteral("A ficha %1 não tem tabela no dicionário de fichas.").arg(numero, 2, 10, QChar(u'0')));
    return tabela;
}

void Exclui_Ficha(int numero, int id, const QString &ficha = QString())
{
    Exclui_Linhas_Tabela(Tabela_Da_Ficha(numero), id, ficha);
}

void Exclui_Fichas_04_15_27_28(int id)
{
    for (int numero = 4; numero <= 15; ++numero)
        Exclui_Ficha(numero, id);
    Exclui_Ficha(27, id);
    Exclui_Ficha(28, id);
}

void Exclui_Fichas_16_18(int id)
{
    for (int numero = 16; numero <= 18; ++numero)
        Exclui_Ficha(numero, id);
}

void Exclui_Balanco_Patrimonial(int id)
{
    Exclui_Linhas_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO"), id);
    Exclui_Linhas_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO"), id);
}

void Exclui_Criterios_Balanco(int id)
{
    Exclui_Linhas_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS"), id);
    Exclui_Linhas_Tabela(QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS"), id);
}

void Exclui_Lucros_Prejuizos(int id)
{
    Exclui_Balanco_Patrimonial(id);
    Exclui_Criterios_Balanco(id);
    Exclui_Ficha(38, id);
    Exclui_Linhas_Tabela(QStringLiteral("PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS"), id);
}

void Exclui_Informacoes_Gerais(int id)
{
    Exclui_Linhas_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"), id);
    Exclui_Linhas_Tabela(QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"), id);
}

// The rows stay; their equity result no longer applies.
void Zera_Resultado_Patrimonial(int id)
{
    const Linhas_Tabela::tpTabela t = Linhas_Tabela::Tabela(QStringLiteral("PJ_COLIGADAS_CONTROLADAS"));
    Linhas_Tabela::Executa(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE In_Declaracao = ?")
                .arg(t.sql, Linhas_Tabela::Coluna(t, QStringLiteral("Va_Result_Patrimonial"))),
            {id});
}

void Exclui_Refis(int id)
{
    Exclui_Ficha(68, id);
    Exclui_Linhas_Tabela(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"), id);
}

// The source's rows of the sheets whose governing answers changed, before the
// copy, so that those sheets start again in the declaration that replaces it.
// Every rule is applied on its own, in order; a table named twice is simply
// found empty the second time.
void Aplica_Regras_Exclusao(const Respostas &r, int id)
{
    if (r.mudou(9)) {
        for (const char *tabela : {"PJ_LUCRO_EXPLORACAO", "PJ_CALCULO_ISENCAO_REDUCAO", "PJ_RECEITAS_INCENTIVADAS",
                                   "PJ_ATIVIDADES_INCENTIVADAS"})
            Exclui_Linhas_Tabela(QLatin1String(tabela), id);
        if (r.mudou(14) || r.O(14) == u"1")
            Exclui_Linhas_Tabela(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), id);
    }
    if (r.mudou(39))
        Exclui_Linhas_Tabela(QStringLiteral("PJ_CSLL_PRESUMIDO_ARBITRADO"), id);
    if (r.mudou(13))
        for (const char *tabela : {"PJ_RECEITAS_INCENTIVADAS", "PJ_IR_LUCRO_PRESUMIDO", "PJ_ATIVIDADES_INCENTIVADAS"})
            Exclui_Linhas_Tabela(QLatin1String(tabela), id);
    if (r.mudou(33))
        Exclui_Ficha(27, id);
    if (r.mudou(12))
        Exclui_Ficha(29, id);
    if (r.mudou(10))
        Exclui_Ficha(34, id);
    if (r.mudou(22)) {
        Exclui_Ficha(40, id);
        Exclui_Ficha(41, id);
    }
    if (r.mudou(23))
        Exclui_Ficha(42, id, QStringLiteral("42"));
    if (r.mudou(25))
        Exclui_Ficha(43, id);
    if (r.mudou(24))
        Exclui_Ficha(44, id, QStringLiteral("44"));
    for (const auto &[posicao, numero] : {std::pair{26, 45}, {27, 46}, {28, 47}, {29, 48}, {30, 49}, {31, 50}, {32, 51}})
        if (r.mudou(posicao))
            Exclui_Ficha(numero, id);
    // Sheets 52 and 53 share their table: each answer governs its own sheet's rows.
    if (r.mudou(36))
        Exclui_Ficha(52, id, QStringLiteral("52"));
    if (r.mudou(37))
        Exclui_Ficha(53, id, QStringLiteral("53"));
    for (const auto &[posicao, numero] : {std::pair{35, 55}, {34, 56}, {8, 58}, {20, 59}, {21, 62}, {11, 63}, {38, 64}})
        if (r.mudou(posicao))
            Exclui_Ficha(numero, id);
    if (r.mudou(14)) {
        Exclui_Refis(id);
        if ((r.O(14) == u"1" && r.O(9) == u"1") || (r.N(14) == u"1" && r.N(9) == u"1"))
            Exclui_Ficha(14, id);
    }
    if (r.mudou(15))
        Exclui_Ficha(69, id);

    if (r.mudou(1) && !r.mudancaFormaPermitida()) {
        const bool imuneIsenta = (r.O(1) == u"6" && r.N(1) == u"7") || (r.O(1) == u"7" && r.N(1) == u"6");
        if (imuneIsenta && Tipo_Balanco_Proprio(r.tipoAntigo()) != Tipo_Balanco_Proprio(r.tipoNovo()))
            Exclui_Balanco_Patrimonial(id);
        Exclui_Fichas_04_15_27_28(id);
        if (r.umaForma({u"1", u"4"}))
            Exclui_Lucros_Prejuizos(id);
        Exclui_Fichas_16_18(id);
        Exclui_Informacoes_Gerais(id);
        const auto tributada = {u"1", u"2", u"3", u"4", u"5", u"8", u"9"};
        const auto imune = {u"6", u"7"};
        if ((Em(r.O(1), tributada) && Em(r.N(1), imune)) || (Em(r.O(1), imune) && Em(r.N(1), tributada)))
            Exclui_Refis(id);
        if (r.umaForma({u"1", u"4", u"8", u"9"}))
            Zera_Resultado_Patrimonial(id);
        if (r.mudou(3) && r.umaForma({u"6", u"7"})) {
            Exclui_Ficha(57, id);
            Exclui_Ficha(60, id);
        }
    }
    if (r.mudou(3)) {
        Exclui_Fichas_04_15_27_28(id);
        if (r.mudancaQualificacaoLucroReal())
            Exclui_Lucros_Prejuizos(id);
        Exclui_Fichas_16_18(id);
    } else if (r.mudou(2)) {
        Exclui_Fichas_04_15_27_28(id);
        Exclui_Fichas_16_18(id);
    } else if (r.mudou(6)) {
        Exclui_Fichas_04_15_27_28(id);
        Exclui_Ficha(17, id);
    }
    if (r.mudouTrimestres()) {
        Exclui_Fichas_04_15_27_28(id);
        Exclui_Fichas_16_18(id);
    }
    const bool antigoNoConjunto = Tipo_Balanco_Proprio(r.tipoAntigo());
    if (r.O(1) == u"7"
        && ((antigoNoConjunto && r.mudouTipo()) || (!antigoNoConjunto && Tipo_Balanco_Proprio(r.tipoNovo()))))
        Exclui_Balanco_Patrimonial(id);
}

// ------------------------------------------------------------------ the sheets

// Whether a quarterly or annual line sheet of a declaration beside the source
// (other rectifying flag) starts again instead of taking the source's rows.
bool Cria_Linhas_Vazias(const QString &ficha, const Respostas &r)
{
    const QString numero = ficha.left(2);
    if (Em(numero, {u"04", u"05", u"06", u"08", u"09", u"10", u"11", u"12", u"14", u"15", u"17", u"18", u"27"}))
        return r.regraC() || (r.mudou(13) && numero == u"14");
    if (Em(numero, {u"36", u"37", u"38"})) {
        if (r.mudou(3)) {
            const bool lucroReal = Em(r.O(1), {u"1", u"4"}) && Em(r.N(1), {u"1", u"4"});
            return !lucroReal || r.mudancaQualificacaoLucroReal();
        }
        if (r.mudou(1))
            return !r.mudancaFormaPermitida();
        return false;
    }
    if (numero == u"67")
        return r.mudou(1);
    return false;
}

void Da_Linhas_Ficha(const std::array<QString, 7> &entrada, int operacao, const Respostas &r, int origem, int destino)
{
    const QString &colunas = entrada[0];
    const QString ficha = entrada[1].trimmed();
    const QString &tabela = entrada[3];
    const QString periodicidade = entrada[4].trimmed();

    if (Em(periodicidade, {u"T", u"A", u"TA"})) {
        if (r.mudou(7) && Cria_Linhas_Vazias(ficha, r))
            Cria_Linhas_Trimestrais(colunas, ficha, tabela, periodicidade);
        else
            Copia_Linhas_Trimestrais(colunas, ficha, tabela, periodicidade, origem, destino, r.N(1), r.N(2), operacao);
        return;
    }
    if (periodicidade == u"M") {
        if (r.mudou(7) && Em(ficha.left(2), {u"11", u"16"}) && r.regraC())
            Cria_Linhas_Mensais(colunas, ficha, tabela, periodicidade);
        else
            Copia_Linhas_Mensais(colunas, ficha, tabela, periodicidade, origem, destino);
        return;
    }
    if (ficha == u"19")
        Copia_Estabelecimentos_IPI(origem, destino);
    else if (ficha == u"30" || ficha == u"32")
        Copia_Entradas_Saidas_Exterior(ficha, origem, destino);
    else if (ficha == u"34")
        Copia_Lucros_Exterior(origem, destino);
    else if (ficha == u"62")
        Copia_Coligadas_Controladas(ficha, tabela, origem, destino, !Em(r.N(1), {u"1", u"4", u"8", u"9"}));
    else if (ficha == u"64")
        Copia_Participacoes_Consorcios(origem, destino);
    else if (ficha == u"66")
        Copia_Sucessoras(tabela, origem, destino);
    else if (Em(ficha, {u"28", u"41", u"42", u"43", u"44", u"45", u"52", u"53", u"54", u"55", u"56", u"57", u"58",
                        u"59", u"60", u"61A", u"61B", u"63"}))
        Copia_Lista_Simples(ficha, tabela, origem, destino);
    // Sheets 01 to 03 live in the rows the creation took over; the children
    // (20 to 26, 31, 33, 35, 65) come with their parents.
}

void Reconstroi(int operacao, int origem, const Respostas &r, int destino)
{
    const bool alteracao = operacao == 7 || operacao == 9;
    TransactionScope escopo(db());
    escopo.requireActive();

    if (operacao != 2 && operacao != 4 && !r.mudou(7))
        Aplica_Regras_Exclusao(r, origem);
    if (alteracao) {
        Linhas_Tabela::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = ?, In_Decla_Excluida = ? WHERE In_Declaracao = ?"),
                {operacao, origem, destino});
        if (!Formularios::MarcaDeclaracaoExistente(origem, destino))
            Levanta(RuntimeError::SqliteGenericError,
                    QStringLiteral("A declaração %1 não pôde ser marcada como substituída.").arg(origem));
    }
    for (const char *grupo : {"GRUPO_INFO", "GRUPO_INFO_2", "GRUPO_INFO_PREV", "GRUPO_IRPJ"})
        Linhas_Tabela::Executa(QStringLiteral("INSERT INTO %1 (In_Declaracao) VALUES (?)").arg(QLatin1String(grupo)), {destino});

    Registro_Declaracao::Torna_Corrente(destino);
    const auto fichas = VarPublica::Fichas_Declaracao;
    for (const auto &entrada : fichas) {
        if (entrada[1].isEmpty())
            break;
        TransactionScope nivel(db());
        nivel.requireActive();
        Da_Linhas_Ficha(entrada, operacao, r, origem, destino);
        nivel.commitOrRaise();
    }

    if (alteracao) {
        // The new declaration is complete: the old one goes, and the new one
        // is listed in its place.
        Linhas_Tabela::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 2 WHERE In_Declaracao = ?"), {destino});
        Linhas_Tabela::Executa(QStringLiteral("DELETE FROM DECLARACAO WHERE In_Declaracao = ?"), {origem});
        Linhas_Tabela::Executa(QStringLiteral("UPDATE DECLARACAO SET In_Operacao = 0, In_Decla_Excluida = 0 WHERE In_Declaracao = ?"),
                {destino});
    }
    escopo.commitOrRaise();
}

}

void Reconstroi_Declaracao_Alterada(int operacao, int origem, const QString &respostasAntigas, int destino,
                                    const QString &respostasNovas)
{
    try {
        Reconstroi(operacao, origem, Respostas{respostasAntigas, respostasNovas}, destino);
    } catch (...) {
        // The transaction is undone; the row made before it goes too.
        Registro_Declaracao::Descarta_Declaracao(destino);
        throw;
    }
}

}
