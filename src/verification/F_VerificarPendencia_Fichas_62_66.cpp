// The checks of affiliated companies, investment funds, consortia and successors (sheets 62 to 66).
#include "verification/F_VerificarPendencia.h"

#include "foundation/Criticas.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "verification/F_VerificarPendencia_Listas.h"

#include <QHash>
#include <QSet>

namespace F_VerificarPendencia {

namespace {

using Listas::Linhas_Lista;

// The second column settles the order of rows that share an N. The order matters in sheets 62 and
// 63, where the first row of a root keeps it and later ones are reported.
const QString Ordem_Lista = QStringLiteral("N, In_Seq_Registro");

// The first eight characters of a CNPJ, which branches of one company share. A shorter text comes
// back whole and an empty one stays empty, so callers test for blanks first where that matters.
QString Raiz(const QString &cnpj)
{
    return cnpj.left(8);
}

// The trim comes before the cut: a leading blank would otherwise take one of the eight places and
// no root would match.
QString Raiz_Declarante()
{
    return Raiz(User_Types_Public::Declaracao_Corrente.Nu_CNPJ.trimmed());
}

// Any value other than "0", a blank included, counts as a special situation. That changes the
// dates of sheet 63 and turns on sheet 66.
bool Situacao_Normal()
{
    return User_Types_Public::Declaracao_Corrente.In_Situacao_Declaracao.trimmed() == u"0";
}

// Nothing comes back when no query can be built, and callers then stop silently. A list that was
// read but has no rows is a different case, which they report with the sheet's own code.
std::optional<Linhas_Lista> Le_Lista(int numero)
{
    const Listas::Consulta_Lista consulta = Listas::Monta_Consulta(numero, QString(), Ordem_Lista);
    if (!consulta.Valida())
        return std::nullopt;
    Linhas_Lista lista = Linhas_Lista::Le(consulta.sql, consulta.valores);
    lista.Da_Tabela(VarPublica::Tabela_Ficha[numero]);
    return lista;
}

// The identifier of a row among the roots a sheet's walk has met: blank,
// invalid, the declarant's own root, a root met before (else remembered).
// Gives the index of the outcome (0 to 3), or -1 when the CNPJ passes.
int Critica_Identificador(const QString &cnpj, QSet<QString> &raizes)
{
    // The order counts: the root is compared only once the CNPJ is known to be valid. Blank,
    // invalid and own-root rows are not remembered, so two rows with the same invalid CNPJ both
    // give 1, not 3.
    if (cnpj.isEmpty())
        return 0;
    if (!Criticas::Valida_CNPJ(cnpj))
        return 1;
    if (Raiz(cnpj) == Raiz_Declarante())
        return 2;
    if (raizes.contains(Raiz(cnpj)))
        return 3;
    raizes.insert(Raiz(cnpj));
    return -1;
}

bool So_Digitos(const QString &texto)
{
    return Criticas::Classifica_Caracteres(texto) == Criticas::SoDigitos;
}

// ---- Sheet 62 ---------------------------------------------------------------------------

QString Critica_Conteudo_62(const Linhas_Lista &rs, int i)
{
    // The name is tested before the amounts are read. A damaged amount therefore can't hide a
    // finding on the name; it raises further down, and the caller's Regra_Lista drops the rest of
    // the row's content rules.
    const QString nome = rs.Texto(i, "No_Empresarial");
    const Valor cem = Valor::deInteiro(100);
    if (nome.isEmpty())
        return QStringLiteral("620050");
    if (nome.size() < 4)
        return QStringLiteral("620060");
    if (So_Digitos(nome))
        return QStringLiteral("620070");
    if (rs.Numero(i, "Va_Total") == Valor())
        return QStringLiteral("620080");
    // The total share must be above zero and at most 100, so exactly 100 passes. The voting share
    // has only the upper limit: a partner may hold no votes.
    if (rs.Numero(i, "Va_Percentual_Total") == Valor())
        return QStringLiteral("620090");
    if (rs.Numero(i, "Va_Percentual_Total") > cem)
        return QStringLiteral("620100");
    if (rs.Numero(i, "Va_Percentual_Votante") > cem)
        return QStringLiteral("620110");
    return QString();
}

// ---- Sheet 63 ---------------------------------------------------------------------------

bool Data_Valida(const QString &data)
{
    // The length is tested first, so that a date without its full year is refused before
    // Valida_Data sees it.
    return data.size() == 8 && Criticas::Valida_Data(data);
}

int Compara(const QString &primeira, const QString &segunda)
{
    // The rules below take 1 to mean that the first date is the later one, and 2 that the second
    // is.
    return Criticas::Compara_Datas(primeira, segunda, 8, 0);
}

QString Critica_Conteudo_63(const Linhas_Lista &rs, int i)
{
    const QString abertura = rs.Texto(i, "Da_Abertura");
    const QString encerramento = rs.Texto(i, "Data_Encerramento");
    // Gives the first finding only, the numbers before the dates. A damaged number ends the walk
    // here, and the date format tests after it are then skipped as well.
    if (rs.Numero(i, "Nu_Quotista") == Valor())
        return QStringLiteral("630030");
    if (rs.Numero(i, "Nu_Quotas") == Valor())
        return QStringLiteral("630040");
    if (rs.Numero(i, "Va_Patrimonio") == Valor())
        return QStringLiteral("630050");
    if (abertura.isEmpty())
        return QStringLiteral("630060");
    if (!Data_Valida(abertura))
        return QStringLiteral("630070");
    // The closing date may be left blank, unlike the opening date, but a date that is filled in
    // must be valid.
    if (!encerramento.isEmpty() && !Data_Valida(encerramento))
        return QStringLiteral("630080");
    return QString();
}

// The dates of a fund against the declaration's period (and event); an
// invalid or blank date compares equal and gives nothing.
void Verifica_Datas_63(const Linhas_Lista &rs, int i)
{
    const tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    const bool normal = Situacao_Normal();
    // The period is stored without a year, so one is added at its end: "0101" with the year "2013"
    // makes "01012013". A normal declaration takes the calendar year, a special one the year of
    // the exercise.
    const QString ano = normal ? VarPublica::Ano_Calendario : VarPublica::Ano_Exercicio;
    const QString inicio = d.Da_Periodo_Inicial.trimmed() + ano;
    const QString fim = d.Da_Periodo_Final.trimmed() + ano;
    const int linha = rs.Inteiro(i, "N");
    const int anoCalendario = VarPublica::Ano_Calendario.toInt();
    // The last argument carries a year for the finding. The rules that don't give one leave it
    // out.
    const auto registra = [&](const char *codigo, std::optional<int> numero = std::nullopt) {
        Registra_Pendencia(QString::fromLatin1(codigo), QStringLiteral("63"), QString(), linha, std::nullopt,
                           std::nullopt, std::nullopt, numero);
    };
    const QString abertura = rs.Texto(i, "Da_Abertura");
    const QString encerramento = rs.Texto(i, "Data_Encerramento");
    const bool aberturaValida = Data_Valida(abertura);
    // In a special situation the opening is held against the event's date, otherwise against the
    // end of the period and then the earliest date accepted. An opening on the limit itself passes
    // in each case.
    if (!normal) {
        if (aberturaValida && Compara(d.Da_Evento.trimmed(), abertura) == 2)
            registra("630090");
    } else if (aberturaValida && Compara(fim, abertura) == 2) {
        registra("630130", anoCalendario);
    } else if (aberturaValida && Compara(QStringLiteral("01011951"), abertura) == 1) {
        registra("630160");
    }
    // A closing date that is blank or invalid has nothing to compare. The format finding belongs
    // to Critica_Conteudo_63.
    if (!Data_Valida(encerramento))
        return;
    // At most one finding on the closing date, the first that applies. With a period from
    // 01/01/2013 to 31/12/2013, a closing on 15/12/2012 gives 630100 and one on 02/01/2014 gives
    // 630110. The opening may have added its own finding above.
    if (Compara(inicio, encerramento) == 1)
        registra("630100");
    else if (Compara(fim, encerramento) == 2)
        registra("630110", ano.toInt());   // the year of the period's end, in either situation
    else if (aberturaValida && Compara(encerramento, abertura) == 2)
        registra("630120");
}

// ---- Sheets 64 and 65 ---------------------------------------------------------------------

// The consortia of the declaration by CNPJ, then N.
Linhas_Lista Le_Consorcios(const QString &tabela)
{
    Linhas_Lista lista = Linhas_Lista::Le(
        QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY Nu_CNPJ_Consorcio, N, In_Seq_Participacoes")
            .arg(tabela),
        {User_Types_Public::Declaracao_Corrente.In_Declaracao});
    lista.Da_Tabela(VarPublica::Tabela_Ficha[64]);
    return lista;
}

// The participants of every consortium of the declaration, by consortium then N.
Linhas_Lista Le_Participantes(const QString &consorcios, const QString &participantes)
{
    // The declaration is filtered through the consortium's row, so participants without a matching
    // consortium are left out. The arguments are in the order of the markers: participants first,
    // consortia second.
    Linhas_Lista lista = Linhas_Lista::Le(
        QStringLiteral("SELECT p.* FROM %1 p INNER JOIN %2 c ON c.In_Seq_Participacoes = p.In_Seq_Pai "
                       "WHERE c.In_Declaracao = ? ORDER BY p.In_Seq_Pai, p.N, p.In_Seq_Registro")
            .arg(participantes, consorcios),
        {User_Types_Public::Declaracao_Corrente.In_Declaracao});
    lista.Da_Tabela(VarPublica::Tabela_Ficha[65]);
    return lista;
}

// The rows of each consortium's participants, by the consortium's key.
QHash<int, QList<int>> Agrupa_Participantes(const Linhas_Lista &rs)
{
    // The lists hold positions in rs, not values of N, so they are valid only with this same list.
    // Adding at the end keeps the order of the query within each group.
    QHash<int, QList<int>> grupos;
    for (int i = 0; i < rs.Quantidade(); ++i)
        grupos[rs.Inteiro(i, "In_Seq_Pai")] << i;
    return grupos;
}

// Amounts compared to the cent, as the list shows them.
Valor Centavos(Valor v)
{
    return v.arredondaMascara(u"0.00");
}

// Another consortium row whose CNPJ has the same root (the first eight
// characters of the trimmed CNPJs).
bool Existe_Consorcio_Repetido(const Linhas_Lista &rs, int linha)
{
    // The whole list is searched, before and after the row, so every row of a repeated root finds
    // the other one. Sheets 62 and 63 instead spare the first.
    const QString raiz = Raiz(rs.Texto(linha, "Nu_CNPJ_Consorcio"));
    for (int i = 0; i < rs.Quantidade(); ++i)
        if (i != linha && Raiz(rs.Texto(i, "Nu_CNPJ_Consorcio")) == raiz)
            return true;
    return false;
}

// Declared ahead because the row check that follows hands over to it.
void Verifica_Receitas_Ficha_64(const Linhas_Lista &rs, int i, const QString &consorcio, const QString &condicao);

void Verifica_Linha_Ficha_64(const Linhas_Lista &rs, int i)
{
    const int linha = rs.Inteiro(i, "N");
    const auto registra = [&](const char *codigo) {
        Listas::Registra_Linha(QString::fromLatin1(codigo), QStringLiteral("64"), linha);
    };
    const QString consorcio = rs.Texto(i, "Nu_CNPJ_Consorcio");
    const QString condicao = rs.Texto(i, "In_Condicao_Declarante");
    // Each return ends the row at its first finding, so the revenue rules can rely on a valid
    // CNPJ, with a root other than the declarant's, and on a filled condition.
    if (consorcio.isEmpty())
        return registra("640010");
    if (!Criticas::Valida_CNPJ(consorcio))
        return registra("640020");
    if (Raiz(consorcio) == Raiz_Declarante())
        return registra("640030");
    if (!Campo_Preenchido(condicao, 1))
        return registra("640040");
    // The rules from here read the revenues: a damaged one skips them.
    Listas::Regra_Lista([&] { Verifica_Receitas_Ficha_64(rs, i, consorcio, condicao); });
}

void Verifica_Receitas_Ficha_64(const Linhas_Lista &rs, int i, const QString &consorcio, const QString &condicao)
{
    const int linha = rs.Inteiro(i, "N");
    const auto registra = [&](const char *codigo) {
        Listas::Registra_Linha(QString::fromLatin1(codigo), QStringLiteral("64"), linha);
    };
    // Without the consortium's revenue the share has nothing to be compared with, so the row ends
    // here.
    if (condicao == u"1" && rs.Numero(i, "Va_Receita_Consorcio") == Valor())
        return registra("640050");
    // The leader is asked for in this condition only. Its finding doesn't end the row, so a
    // revenue finding can follow. The leader's root may be neither the declarant's nor the
    // consortium's.
    if (condicao == u"2") {
        const QString lider = rs.Texto(i, "Nu_CNPJ_Empresa_Lider");
        if (lider.isEmpty())
            registra("640090");
        else if (!Criticas::Valida_CNPJ(lider))
            registra("640100");
        else if (Raiz(lider) == Raiz_Declarante())
            registra("640110");
        else if (Raiz(lider) == Raiz(consorcio))
            registra("640120");
    }
    // Read after the leader's tests, so that a damaged share doesn't hide what they found.
    const Valor receitaParticipacao = rs.Numero(i, "Va_Receita_Participacao");
    // In condition 1 the share must be smaller than the whole: 100,00 out of 100,00 gives 640065.
    // The search for a repeated consortium runs only when the amounts raised no finding.
    if (receitaParticipacao == Valor())
        registra("640060");
    else if (condicao == u"1" && receitaParticipacao >= rs.Numero(i, "Va_Receita_Consorcio"))
        registra("640065");
    else if (Existe_Consorcio_Repetido(rs, i))
        registra("640070");
}

// The revenues of the consortium's row: none where the stored value was named damaged.
void Verifica_Ficha_65(const Linhas_Lista &participantes, const QList<int> &linhas, const QString &consorcio,
                       const QString &lider, Listas::Quantia_Lida receitaParticipacao,
                       Listas::Quantia_Lida receitaConsorcio)
{
    const QString ficha = QStringLiteral("65");
    // The row number alone doesn't tell which consortium a participant belongs to, so every
    // finding of this sheet carries the consortium's formatted CNPJ.
    const QString sequencia = QStringLiteral("CNPJ do Consórcio: ") + Mascara::formata(consorcio, Mascara::Padrao_CNPJ);
    // One participant alone is reported; a consortium with none gets no finding from this sheet.
    if (linhas.size() == 1)
        Registra_Pendencia(QStringLiteral("650015"), ficha, sequencia);
    // Counted before the walk so that every row of a repeated CNPJ is reported. The full CNPJ is
    // the key, not its root, so two branches of one company are not a repetition.
    QHash<QString, int> vezes;
    for (const int i : linhas)
        ++vezes[participantes.Texto(i, "Nu_CNPJ_Participante")];
    Listas::Total_Faixa total;
    for (const int i : linhas) {
        const int linha = participantes.Inteiro(i, "N");
        const auto registra = [&](const char *codigo) {
            Listas::Registra_Linha(QString::fromLatin1(codigo), ficha, sequencia, linha);
        };
        const QString cnpj = participantes.Texto(i, "Nu_CNPJ_Participante");
        // Kept as an amount that may be missing, so a damaged value stops just the rules that use
        // it and not the walk over the participants.
        const Listas::Quantia_Lida receita =
            Listas::Le_Quantia([&] { return participantes.Numero(i, "Va_Receita_Participante"); });
        const bool linhaDoLider = participantes.Texto_Bruto(i, "In_Lider_64") == u"0";
        // The first matching case wins. The leader's row must hold the leader's CNPJ and the same
        // revenue as the consortium's row on sheet 64, compared in cents. The amounts are read
        // only in that last case, so a damaged one leaves the CNPJ tests before it working.
        Listas::Regra_Lista([&] {
            if (cnpj.isEmpty())
                registra("650020");
            else if (!Criticas::Valida_CNPJ(cnpj))
                registra("650010");
            else if (vezes.value(cnpj) >= 2)
                registra("650060");
            else if (cnpj == consorcio)
                registra("650070");
            else if (!linhaDoLider && cnpj == lider)
                registra("650080");
            else if (linhaDoLider
                     && (cnpj != lider
                         || Centavos(Listas::Lida(receita)) != Centavos(Listas::Lida(receitaParticipacao))))
                registra("650090");
        });
        // A rule of its own: a row with a CNPJ finding can also be reported for a zero revenue.
        Listas::Regra_Lista([&] {
            if (Listas::Lida(receita) == Valor())
                registra("650030");
        });
        // Zeros are left out of the sum. A damaged revenue is still handed over, so that the total
        // learns that it could not be read in full.
        if (!receita || *receita != Valor())
            total.Soma_Lida([&] { return Listas::Lida(receita); });
    }
    if (linhas.isEmpty())
        return;
    // The consortium's revenue must equal the sum of its participants, with no rounding here. For
    // 300,00, participants of 100,00 and 150,00 give 650040, and participants of 100,00 and 250,00
    // give 650050.
    Listas::Regra_Lista([&] {
        if (Listas::Lida(receitaConsorcio) > total.Valor_Total())
            Registra_Pendencia(QStringLiteral("650040"), ficha, sequencia);
        else if (Listas::Lida(receitaConsorcio) < total.Valor_Total())
            Registra_Pendencia(QStringLiteral("650050"), ficha, sequencia);
    });
}

}

void Verifica_Ficha_62()
{
    const QString ficha = QStringLiteral("62");
    const auto rs = Le_Lista(62);
    if (!rs)
        return;
    if (rs->Vazia())
        return Listas::Registra_Ficha(QStringLiteral("620130"), ficha);
    // Indexed by the outcome of Critica_Identificador, so the four codes must stay in its order:
    // blank, invalid, own root, repeated root.
    static const char *const identificador[] = {"620010", "620020", "620030", "620040"};
    QSet<QString> raizes;
    for (int i = 0; i < rs->Quantidade(); ++i) {
        const int linha = rs->Inteiro(i, "N");
        const int critica = Critica_Identificador(rs->Texto(i, "Nu_CNPJ"), raizes);
        // A company abroad has no CNPJ to give.
        if (critica >= 0 && !(critica == 0 && rs->Texto(i, "Co_Pais") != u"105"))
            Listas::Registra_Linha(QString::fromLatin1(identificador[critica]), ficha, linha);
        // Runs even after an identifier finding, so a row can get one of each kind.
        Listas::Regra_Lista([&] {
            const QString conteudo = Critica_Conteudo_62(*rs, i);
            if (!conteudo.isEmpty())
                Listas::Registra_Linha(conteudo, ficha, linha);
        });
    }
}

void Verifica_Ficha_63()
{
    const QString ficha = QStringLiteral("63");
    const auto rs = Le_Lista(63);
    if (!rs)
        return;
    if (rs->Vazia())
        return Listas::Registra_Ficha(QStringLiteral("630150"), ficha);
    static const char *const identificador[] = {"630010", "630020", "630025", "630028"};
    QSet<QString> raizes;
    for (int i = 0; i < rs->Quantidade(); ++i) {
        const int linha = rs->Inteiro(i, "N");
        // A fund needs a CNPJ in every case; the exception that sheet 62 makes for companies
        // abroad doesn't exist here.
        const int critica = Critica_Identificador(rs->Texto(i, "Nu_CNPJ_Fundo"), raizes);
        if (critica >= 0)
            Listas::Registra_Linha(QString::fromLatin1(identificador[critica]), ficha, linha);
        Listas::Regra_Lista([&] {
            const QString conteudo = Critica_Conteudo_63(*rs, i);
            if (!conteudo.isEmpty())
                Listas::Registra_Linha(conteudo, ficha, linha);
        });
        // Outside the rule above, so the dates are compared with the period even when a damaged
        // number cut the content tests short.
        Verifica_Datas_63(*rs, i);
    }
}

// Both tables must exist, since each consortium is checked together with its participants. A
// declaration without consortia gets the finding of sheet 64 and nothing for sheet 65.
void Verifica_Fichas_64_65()
{
    const QString consorcios = Tabela_Ficha_Segura(64);
    const QString participantes = Tabela_Ficha_Segura(65);
    if (consorcios.isEmpty() || participantes.isEmpty())
        return;
    const Linhas_Lista rs = Le_Consorcios(consorcios);
    if (rs.Vazia())
        return Listas::Registra_Ficha(QStringLiteral("640130"), QStringLiteral("64"));
    // All participants are read and grouped once, before the walk, which spares a query for each
    // consortium.
    const Linhas_Lista membros = Le_Participantes(consorcios, participantes);
    const QHash<int, QList<int>> grupos = Agrupa_Participantes(membros);
    for (int i = 0; i < rs.Quantidade(); ++i) {
        Verifica_Linha_Ficha_64(rs, i);
        const auto receita = [&](const char *campo) { return Listas::Le_Quantia([&] { return rs.Numero(i, campo); }); };
        // Called even when the row of sheet 64 had a finding. A consortium without participants
        // isn't in the hash, and value then gives an empty list.
        Verifica_Ficha_65(membros, grupos.value(rs.Inteiro(i, "In_Seq_Participacoes")),
                          rs.Texto(i, "Nu_CNPJ_Consorcio"), rs.Texto(i, "Nu_CNPJ_Empresa_Lider"),
                          receita("Va_Receita_Participacao"), receita("Va_Receita_Consorcio"));
    }
}

void Verifica_Ficha_66()
{
    // Successors are checked only in a special situation, so a normal declaration leaves before
    // anything is read.
    if (Situacao_Normal())
        return;
    const QString ficha = Obtem_Codigo_Ficha(QStringLiteral("66"));
    if (ficha.isEmpty())
        return;
    const auto rs = Le_Lista(66);
    if (!rs)
        return;
    if (rs->Vazia())
        return Listas::Registra_Ficha(QStringLiteral("660100"), ficha);
    const QString evento = User_Types_Public::Declaracao_Corrente.In_Evento.trimmed();
    // With these events there is a single successor: percentages are not read, and each row after
    // the first gets 660040.
    const bool unicaSucessora = evento == u"2" || evento == u"3";
    // Counted ahead of the walk, so every row of a repeated root is reported. Blank CNPJs share
    // one empty root, which is why the test below leaves them out.
    QHash<QString, int> raizes;
    for (int i = 0; i < rs->Quantidade(); ++i)
        ++raizes[Raiz(rs->Texto(i, "Nu_CNPJ_Sucessora"))];
    Listas::Total_Faixa total;
    for (int i = 0; i < rs->Quantidade(); ++i) {
        const int linha = rs->Inteiro(i, "N");
        const auto registra = [&](const char *codigo) {
            Listas::Registra_Linha(QString::fromLatin1(codigo), ficha, linha);
        };
        const QString cnpj = rs->Texto(i, "Nu_CNPJ_Sucessora");
        const QString nome = rs->Texto(i, "No_Empresarial");
        if (!unicaSucessora) {
            if (!cnpj.isEmpty() && raizes.value(Raiz(cnpj)) > 1)
                registra("660040");
            // A function and not a value, so that a damaged percentage raises inside the rule, or
            // inside the total, rather than in the walk itself.
            const auto percentual = [&] { return rs->Numero(i, "Va_Percentual_Patrimonio_Liquido"); };
            // Several successors share the equity, so each must have more than zero and less than
            // 100.
            Listas::Regra_Lista([&] {
                if (percentual() == Valor())
                    registra("660080");
                else if (percentual() >= Valor::deInteiro(100))
                    registra("660090");
            });
            total.Soma_Lida(percentual);
        } else if (i > 0) {
            registra("660040");
        }
        // Separate from the percentage and repetition tests, so these findings add to theirs. The
        // name is looked at only when the CNPJ passes.
        if (cnpj.isEmpty())
            registra("660010");
        else if (!Criticas::Valida_CNPJ(cnpj))
            registra("660020");
        else if (Raiz(cnpj) == Raiz_Declarante())
            registra("660030");
        else if (nome.isEmpty())
            registra("660050");
        else if (nome.size() < 4)
            registra("660060");
        else if (So_Digitos(nome))
            registra("660070");
    }
    // Event 5 needs shares that add up to exactly 100, event 6 a sum below 100. Shares of 60 and
    // 40 pass for event 5 and give 660125 for event 6. The event is tested first, so other events
    // don't read the total.
    Listas::Regra_Lista([&] {
        if (evento == u"5" && total.Valor_Total() != Valor::deInteiro(100))
            Registra_Pendencia(QStringLiteral("660120"), ficha, QString(), 0);
        else if (evento == u"6" && total.Valor_Total() >= Valor::deInteiro(100))
            Registra_Pendencia(QStringLiteral("660125"), ficha, QString(), 0);
    });
}

}
