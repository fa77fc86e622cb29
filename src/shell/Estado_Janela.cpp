/*
 * Works out which menu entries and toolbar buttons are enabled, and the panel texts, as plain
 * values without touching a widget. Each state function returns a map from item name to flag; some
 * maps cover every item of their kind, others only the items they change. Matriz lays the partial
 * maps over one another, and the later one wins, so their order matters. The entry lists and the
 * two groups below drive the menu maps, while the button maps name their indices directly or walk
 * Botoes.
 */
#include "Estado_Janela.h"

#include "foundation/Mascara.h"

namespace Estado_Janela {

namespace {

// The entries that need stored declarations, and those that need an open one.
const QStringList Com_Declaracoes = {
    QStringLiteral("mnuAbrir_Decla"), QStringLiteral("mnuExcluir_Decla"), QStringLiteral("mnuGravar_Disq"),
    QStringLiteral("mnuImpr_Decla"), QStringLiteral("mnuCopia_Seguranca")};
// Menus_Por_Quantidade switches these off whatever the count; only Menus_Declaracao_Aberta turns
// them on.
const QStringList Com_Declaracao_Aberta = {
    QStringLiteral("mnuFechar_Decla"), QStringLiteral("mnuVerif_Pend"), QStringLiteral("mnuImpr_FichaCorrente")};

constexpr int Ajuda = 12;

// Buttons not listed get no key, so the map says nothing about them.
Habilitacao botoes(bool ligados, std::initializer_list<int> indices)
{
    Habilitacao h;
    for (int i : indices)
        h[Botao(i)] = ligados;
    return h;
}

// Where both maps hold a key, QMap::insert keeps the value of b.
Habilitacao &junta(Habilitacao &a, const Habilitacao &b)
{
    a.insert(b);
    return a;
}

}

QString Botao(int indice)
{
    return QStringLiteral("Botao_%1").arg(indice);
}

const QStringList &Menus_Principais()
{
    static const QStringList m = {QStringLiteral("mnuDeclaracao"), QStringLiteral("mnuFerramentas"),
                                  QStringLiteral("mnuAjuda")};
    return m;
}

const QStringList &Entradas()
{
    static const QStringList e = {
        QStringLiteral("mnuNova_Decla"), QStringLiteral("mnuAbrir_Decla"), QStringLiteral("mnuImportar_Decla"),
        QStringLiteral("mnuFechar_Decla"), QStringLiteral("mnuExcluir_Decla"), QStringLiteral("mnuVerif_Pend"),
        QStringLiteral("mnuGravar_Disq"), QStringLiteral("mnuTrans_Internet"), QStringLiteral("mnuImprimir"),
        QStringLiteral("mnuImpr_Decla"), QStringLiteral("mnuImpr_FichaCorrente"), QStringLiteral("mnuImpr_Recibo"),
        QStringLiteral("mnuConfig_Impr"), QStringLiteral("mnuSair"), QStringLiteral("mnuCopia_Seguranca"),
        QStringLiteral("mnuRecup_Seguranca")};
    return e;
}

const QStringList &Botoes()
{
    static const QStringList b = [] {
        QStringList l;
        for (int i : {2, 3, 4, 5, 6, 8, 10, 12, 14})
            l << Botao(i);
        return l;
    }();
    return b;
}

// Any name but the two backup entries falls to mnuDeclaracao, an unknown one included.
QString Menu_Da_Entrada(const QString &entrada)
{
    if (entrada == u"mnuCopia_Seguranca" || entrada == u"mnuRecup_Seguranca")
        return QStringLiteral("mnuFerramentas");
    return QStringLiteral("mnuDeclaracao");
}

// With 0 stored, mnuAbrir_Decla is off and mnuNova_Decla on; with 3 both are on, and
// mnuFechar_Decla is off in either case.
Habilitacao Menus_Por_Quantidade(int quantidade)
{
    Habilitacao h;
    for (const QString &e : Entradas())
        h[e] = !Com_Declaracao_Aberta.contains(e) && (quantidade != 0 || !Com_Declaracoes.contains(e));
    return h;
}

// Gives a value to all nine buttons, so nothing is left over from an earlier state; only button 3
// follows the count.
Habilitacao Botoes_Por_Quantidade(int quantidade)
{
    Habilitacao h = botoes(true, {2, 10, Ajuda, 14});
    junta(h, botoes(false, {4, 5, 6, 8}));
    h[Botao(3)] = quantidade != 0;
    return h;
}

Habilitacao Menus_Declaracao_Aberta()
{
    Habilitacao h;
    for (const QStringList *lista : {&Com_Declaracoes, &Com_Declaracao_Aberta})
        for (const QString &e : *lista)
            h[e] = true;
    return h;
}

Habilitacao Botoes_Declaracao_Aberta()
{
    return botoes(true, {3, 4, 5, 6, 8});
}

Habilitacao Topo(bool ligado)
{
    Habilitacao h;
    for (const QString &m : Menus_Principais())
        h[m] = ligado;
    return h;
}

Habilitacao Botoes_Principais(bool ligado)
{
    Habilitacao h;
    for (const QString &b : Botoes())
        h[b] = ligado;
    return h;
}

Habilitacao Navegacao(bool ligada, const Habilitacao &permitido)
{
    Habilitacao h = Topo(ligada);
    // Ajuda gets no key and so keeps its state. A button that permitido lacks counts as allowed.
    for (const QString &b : Botoes())
        if (b != Botao(Ajuda))
            h[b] = ligada && permitido.value(b, true);
    return h;
}

Habilitacao Matriz(int quantidade, bool declaracaoAberta)
{
    Habilitacao h = Topo(true);
    junta(h, Menus_Por_Quantidade(quantidade));
    junta(h, Botoes_Por_Quantidade(quantidade));
    // Must come after the maps by count, which switch buttons 4, 5, 6 and 8 off. Matriz(0, true)
    // sets button 3 off by the count and then on here.
    if (declaracaoAberta) {
        junta(h, Menus_Declaracao_Aberta());
        junta(h, Botoes_Declaracao_Aberta());
    }
    return h;
}

Texto_Painel Painel_Cnpj(const QString &cnpj)
{
    const QString texto = Mascara::formata(cnpj, Mascara::Padrao_CNPJ);
    return {texto, texto};
}

Texto_Painel Painel_Situacao(const QString &situacao, const QString &anoCalendario, const QString &anoExercicio)
{
    // Only "1", blanks around it ignored, picks the exercise year; an empty situation gets the
    // calendar year.
    const QString ano = situacao.trimmed() == u"1" ? anoExercicio : anoCalendario;
    return {ano, ano};
}

Texto_Painel Painel_Razao(const QString &nomeEmpresarial)
{
    const QString nome = nomeEmpresarial.trimmed();
    // A blank name gets no tooltip.
    if (nome.isEmpty())
        return {u' ' + nomeEmpresarial, QString()};
    // A name of 45 characters is shown whole; one of 46 loses its last character to " ...", and
    // the tooltip keeps the full trimmed name.
    if (nome.size() > 45)
        return {u' ' + nome.left(45) + QStringLiteral(" ..."), nome};
    return {u' ' + nome, nome};
}

}
