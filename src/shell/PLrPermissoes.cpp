// The permission reports.
#include "PLrPermissoes.h"
#include "QXReportSystem.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <algorithm>

namespace {

// Each report calls this once and runs its queries on the handle it returns, the nested ones
// included.
TDatabase* RelBanco()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

QString RelTexto(TDataSet* D, const char* C) { return D->FieldByName(QString::fromLatin1(C))->AsString(); }

// Decides which actions take up a number. Separators, "-" captions, hidden actions and actions
// without a positive tag do not, so two tagged items with a separator between them are still 01
// and 02.
bool RelConta(const QAction* A)
{
  return !A->isSeparator() && A->text() != QLatin1String("-") && A->isVisible() && ComponentTag(A) > 0;
}

// Walks the items of one level with the number of their parent.
void RelItens(QList<TItemMenuRel>& Lista, const QList<QAction*>& Itens, const QString& NumeroPai, int Deslocamento,
              bool VerificaPares, bool AcoesSoVisiveis)
{
  int conta = 0;
  for (QAction* a : Itens) {
    if (RelConta(a))
      ++conta;
    // The offset counts only at the top level, where NumeroPai is empty: with an offset of 5 the
    // first item of a bar becomes 06. Its children start again from 1 and take the parent's number
    // as prefix, as in 06.01.
    const QString proprio = QString::asprintf("%02d", conta + (NumeroPai.isEmpty() ? Deslocamento : 0));
    const QString numero = NumeroPai.isEmpty() ? proprio : NumeroPai + u'.' + proprio;
    const int tag = ComponentTag(a);
    // The row of the item itself has SubTag 0; the rows added below carry the tags of its actions.
    // Only the first "&" is taken out of the caption, and with none present the remove call has
    // length 0 and changes nothing.
    if (tag > 0 && a->isVisible())
      Lista << TItemMenuRel{tag, 0,
                            QStringLiteral("[ %1 ] %2")
                                .arg(numero, QString(a->text()).remove(a->text().indexOf(u'&'),
                                                                       a->text().contains(u'&') ? 1 : 0))};
    // With AcoesSoVisiveis off, the actions of a hidden item are still listed, although the item
    // gets no row of its own.
    if (!AcoesSoVisiveis || a->isVisible()) {
      int acoes = 0;
      if (TQXSFormSecurity* seg = QXSFormSecurity())
        for (TAction* acao : seg->ActionList()->ActionsList()) {
          // An action without a category belongs to no menu item and is passed over. A category
          // that is filled in must be a whole number, the tag of its item; otherwise the exception
          // below ends the whole list.
          if (acao->Category.isEmpty())
            continue;
          bool ok = false;
          const int categoria = acao->Category.toInt(&ok);
          if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(acao->Category));
          if (categoria != tag)
            continue;
          // Several menu items may share a tag, within one bar or across bars. This check keeps a
          // pair of tag and action already in the list from appearing again under a second number.
          if (VerificaPares && std::any_of(Lista.begin(), Lista.end(), [&](const TItemMenuRel& R) {
                return R.Tag == categoria && R.SubTag == acao->Tag;
              }))
            continue;
          // Counted only after the checks above, so the numbers of the listed actions have no
          // gaps.
          ++acoes;
          Lista << TItemMenuRel{
              categoria, acao->Tag,
              QStringLiteral("[ %1.%2 ] %3").arg(numero, QString::asprintf("%02d", acoes), acao->text())};
        }
    }
    // The descent depends neither on the item's visibility nor on its tag, so tagged items below
    // an untagged or hidden menu are still reached. The non-empty number passed down is what marks
    // the next call as a lower level.
    if (QMenu* sub = a->menu())
      RelItens(Lista, sub->actions(), numero, 0, VerificaPares, AcoesSoVisiveis);
  }
}

// The top-level number of the list's last row in description order.
int RelUltimoTopo(const QList<TItemMenuRel>& Lista)
{
  // An empty list gives 0, so the first bar starts at 01.
  if (Lista.isEmpty())
    return 0;
  QStringList d;
  for (const auto& r : Lista)
    d << r.DescMenu;
  // Sorts a copy of the texts, which leaves the order of Lista alone. Comparing text finds the
  // highest number because numbers are padded to two digits, which holds up to 99.
  std::sort(d.begin(), d.end());
  const QString ultimo = d.last();
  // In "[ 07.02 ] Abrir" the number starts after the first blank, at index 2, and ends at the dot,
  // at index 4, which gives 7.
  const int ini = ultimo.indexOf(u' ') + 1;
  int fim = ultimo.indexOf(u'.', ini);
  // A row of the top level, such as "[ 07 ] Sair", has no dot in its number, which then ends
  // before the closing bracket.
  if (fim < 0)
    fim = ultimo.indexOf(QStringLiteral(" ]"), ini);
  return ultimo.mid(ini, fim - ini).toInt();
}

// Orders by text, which matches the menu hierarchy thanks to the two-digit padding. "[ 02 ]" comes
// before "[ 02.01 ]" because a blank sorts before a dot, so a parent precedes its children. Rows
// with equal text keep the order in which they were found.
void RelOrdena(QList<TItemMenuRel>& Lista)
{
  std::stable_sort(Lista.begin(), Lista.end(),
                   [](const TItemMenuRel& A, const TItemMenuRel& B) { return A.DescMenu < B.DescMenu; });
}

// Permissoes holds one character per right, with SubTag as the zero-based position and "*" meaning
// granted. In "*-*" rights 0 and 2 are granted and 1 is not. A position past the end, or an empty
// string, yields no character and so no right.
bool RelTemDireito(const QString& Permissoes, int SubTag) { return Permissoes.mid(SubTag, 1) == QLatin1String("*"); }

// Names of tables stand in a statement only when they are plain identifiers.
bool RelIdentificador(const QString& Nome)
{
  // Accepts GCAMPOS, but not a name with a blank, a dot or a leading digit. Being static, the
  // pattern is built only once.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(Nome).hasMatch();
}

// Only T, in either case and with blanks around it ignored, gives a marked box. Any other value,
// an empty one included, gives the blank box.
QString RelMarca(const QString& V)
{
  return V.trimmed().toUpper() == QLatin1String("T") ? QStringLiteral("[ x ]") : QStringLiteral("[    ]");
}

// The name is padded to 40 characters to line up the boxes. A longer name is not cut and pushes
// the boxes to the right.
QString RelLinhaColuna(const QString& Coluna, const QString& Ver, const QString& Mudar)
{
  return QStringLiteral("      %1 %2      %3").arg(Coluna.leftJustified(40, u' '), RelMarca(Ver), RelMarca(Mudar));
}

}  // namespace

// Each level adds three characters to the number, hence the steps: "[ 01 ]" closes at position 6
// and gets no indent, "[ 01.02 ]" closes at position 9 and gets nine blanks. A text without a
// bracket would give a negative count, which qMax turns into 0.
QString RecuoMenu(const QString& DescMenu)
{
  const int pos = DescMenu.indexOf(u']') + 1;
  return QString(qMax(0, 3 * (pos - 6)), u' ');
}

QList<TItemMenuRel> ListaMenusRelatorio(bool SoMenuPrincipal)
{
  QList<TItemMenuRel> lista;
  // Without a main window the list is empty, and the reports then show no menu items.
  TForm* principal = TUserAutz::FormPrincipal();
  if (!principal)
    return lista;
  // Only bars that are direct children of the window count; a bar nested in some other widget is
  // not found.
  const QList<QMenuBar*> barras = principal->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  for (int i = 0; i < barras.size(); ++i) {
    if (SoMenuPrincipal && i > 0)
      break;
    const QList<QAction*> itens = barras[i]->actions();
    // A later bar of this name is left out while it holds just one item without a submenu, so it
    // takes no number.
    if (!SoMenuPrincipal && i > 0 && barras[i]->objectName() == QLatin1String("mmnuWEB") && itens.size() == 1 &&
        !itens.first()->menu())
      continue;
    // The offset is worked out from the bars already walked: if those end at 07, this bar starts
    // at 08. The two flags are opposites here: the profile report drops repeated pairs and
    // includes actions of hidden items, while the user menu report does neither.
    RelItens(lista, itens, QString(), SoMenuPrincipal ? 0 : RelUltimoTopo(lista), !SoMenuPrincipal, SoMenuPrincipal);
  }
  // The walk adds the actions of an item before its submenu, and bar after bar, so the printing
  // order is settled only here.
  RelOrdena(lista);
  return lista;
}

QString TituloPermPerfil()
{
  return QStringLiteral("Relatório de Permissões dos Perfis do %1").arg(QXSApplication()->GetApplicationName());
}

QString TituloPermUsuario()
{
  return QStringLiteral("Relatório de Permissões dos Usuários do %1").arg(QXSApplication()->GetApplicationName());
}

QString TituloPermMenuUsuario(bool Restricoes)
{
  return (Restricoes ? QStringLiteral("Relatório de Restrições de Acesso aos Itens de Menu dos Usuários do %1")
                     : QStringLiteral("Relatório de Permissões de Acesso aos Itens de Menu dos Usuários do %1"))
      .arg(QXSApplication()->GetApplicationName());
}

// For each profile this writes the menu items it may use and then its table access. The table part
// starts from the restrictions stored in GAUTZTAB and leaves everything else open, so a profile
// without restrictions ends with just the line for all tables.
QStringList LinhasPermPerfil(const QString& Condicao)
{
  TDatabase* db = RelBanco();
  const QString sistema = QXSApplication()->GetCodSistema();
  const QList<TItemMenuRel> menus = ListaMenusRelatorio(false);
  QStringList out;
  QString sql = QStringLiteral("SELECT CODSISTEMA, CODPERFIL, NOME FROM GPERFIL \rWHERE CODSISTEMA = :CODSISTEMA");
  // The parentheses keep an OR inside Condicao from reaching past the system filter. Condicao must
  // be a complete SQL condition over the columns of GPERFIL.
  if (!Condicao.trimmed().isEmpty())
    sql += QStringLiteral(" AND (") + Condicao + u')';
  sql += QStringLiteral(" ORDER BY CODPERFIL");
  ForEachSQLRecordDB(db, sql, {sistema}, [&](TDataSet* P) {
    const QString perfil = RelTexto(P, "CODPERFIL");
    out << QStringLiteral("Cód. Perfil: %1   Nome: %2").arg(perfil, RelTexto(P, "NOME"));
    out << QStringLiteral("Menus que podem ser acessados:");
    // Maps each menu tag to its string of rights. A tag without a row gives an empty string below,
    // which counts as no right.
    QHash<int, QString> direitos;
    ForEachSQLRecordDB(db,
                       QStringLiteral("SELECT TAGMENU, PERMISSOES FROM GAUTZMENU WHERE CODSISTEMA = :1 AND "
                                      "CODPERFIL = :2"),
                       {sistema, perfil}, [&](TDataSet* D) {
                         direitos.insert(D->FieldByName(QStringLiteral("TAGMENU"))->AsInteger(),
                                         RelTexto(D, "PERMISSOES"));
                       });
    for (const TItemMenuRel& m : menus)
      if (RelTemDireito(direitos.value(m.Tag), m.SubTag))
        out << QStringLiteral("   ") + RecuoMenu(m.DescMenu) + m.DescMenu;
    out << QStringLiteral("Acesso a Tabelas e Campos:%1Consultar  Alterar").arg(QString(22, u' '));
    // the profile's restrictions, by table
    struct TRest {
      QString Coluna, Ver, Mudar;
    };
    // The map keeps the tables in name order, so the query needs no ORDER BY. Rows in which
    // neither flag is F are not read; those fields count as editable.
    QMap<QString, QList<TRest>> porTabela;
    ForEachSQLRecordDB(db,
                       QStringLiteral(
                           "SELECT CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR FROM GAUTZTAB "
                           "WHERE CODSISTEMA = :1 AND CODPERFIL = :2 AND (INDPODECONSULTAR IN ('F','f') OR "
                           "INDPODEALTERAR IN ('F','f'))"),
                       {sistema, perfil}, [&](TDataSet* D) {
                         porTabela[RelTexto(D, "TABELA")]
                             << TRest{RelTexto(D, "COLUNA"), RelTexto(D, "INDPODECONSULTAR"),
                                      RelTexto(D, "INDPODEALTERAR")};
                       });
    bool algumaTabela = false;
    for (auto t = porTabela.constBegin(); t != porTabela.constEnd(); ++t) {
      const QString tabela = t.key();
      int numCols = -1;
      if (RelIdentificador(tabela)) {
        try {
          // The condition 0 = 1 returns no rows but still describes the columns, so the table's
          // fields are counted without reading its data.
          numCols = OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(tabela), {})->FieldCount();
        } catch (const Exception&) {
          numCols = -1;
        }
      }
      if (numCols < 0)
        continue;  // a table that cannot be opened is left out
      // Chooses the caption that closes the profile: other tables if at least one was written out,
      // otherwise all tables.
      algumaTabela = true;
      // Every row read has at least one F, so a row that may be consulted is see-only, and the
      // others count as hidden.
      int visiveis = 0, nada = 0;
      for (const TRest& r : t.value())
        (r.Ver.trimmed().toUpper() == QLatin1String("T") ? visiveis : nada) += 1;
      // The fields without a restriction are the remainder: 10 columns with 2 see-only and 5
      // hidden leave 3 editable. Hidden is then the largest group, since 5 is not below 3. In a
      // tie hidden wins over both others, and see-only wins over editable.
      const int editaveis = numCols - (visiveis + nada);
      const QString maior = visiveis < editaveis
                                ? (nada < editaveis ? QStringLiteral("NUMEDITAVEIS") : QStringLiteral("NUMNADA"))
                                : (nada < visiveis ? QStringLiteral("NUMVISIVEIS") : QStringLiteral("NUMNADA"));
      // The row with "#" as its column describes the table itself. The table name is handed in as
      // the fallback, and the test below leaves out a description that is empty or merely repeats
      // the name.
      const QString descricao =
          ExecSQLValorDB(db, QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = '#'"),
                         {tabela}, tabela)
              .toString();
      out << QStringLiteral("   ") + tabela +
                 (descricao != tabela && !descricao.isEmpty() ? QStringLiteral(" (%1)").arg(descricao) : QString());
      // When one restriction covers every column, a single line replaces the list of fields. The
      // same goes for see-only below.
      if (nada >= numCols) {
        out << RelLinhaColuna(QStringLiteral("< Todos os Campos >"), QStringLiteral("F"), QStringLiteral("F"));
        continue;
      }
      if (visiveis >= numCols) {
        out << RelLinhaColuna(QStringLiteral("< Todos os Campos >"), QStringLiteral("T"), QStringLiteral("F"));
        continue;
      }
      QStringList restritas;
      for (const TRest& r : t.value()) {
        // Noted before the skip below, so that the query for the editable fields further on also
        // leaves out the restricted fields that have no line of their own.
        restritas << r.Coluna;
        const bool ver = r.Ver.trimmed().toUpper() == QLatin1String("T");
        // Members of the largest group get no line, because the closing line for the other fields
        // stands for them.
        if ((maior == QLatin1String("NUMNADA") && !ver) || (maior == QLatin1String("NUMVISIVEIS") && ver))
          continue;
        out << RelLinhaColuna(r.Coluna, r.Ver, r.Mudar);
      }
      // With the editable fields in the majority, the restricted ones have just been written one
      // by one, and this line covers the rest.
      if (maior == QLatin1String("NUMEDITAVEIS")) {
        out << RelLinhaColuna(QStringLiteral("< Outros Campos >"), QStringLiteral("T"), QStringLiteral("T"));
        continue;
      }
      // Here the closing line stands for hidden or see-only fields, so the editable ones must be
      // named. With 5 hidden, 2 see-only and 3 editable fields, the 2 come first, then the 3 as
      // far as GCAMPOS describes them, then one line for the 5.
      ForEachSQLRecordDB(db,
                         QStringLiteral(
                             "SELECT COLUNA FROM GCAMPOS WHERE TABELA = :1 AND COLUNA <> '#' ORDER BY COLUNA"),
                         {tabela}, [&](TDataSet* D) {
                           if (!restritas.contains(RelTexto(D, "COLUNA")))
                             out << RelLinhaColuna(RelTexto(D, "COLUNA"), QStringLiteral("T"), QStringLiteral("T"));
                         });
      // the largest group, hidden or see-only, is summed up in one line
      out << RelLinhaColuna(QStringLiteral("< Outros Campos >"),
                            maior == QLatin1String("NUMNADA") ? QStringLiteral("F") : QStringLiteral("T"),
                            QStringLiteral("F"));
    }
    // Whatever was not written above is unrestricted, so the section closes with full access.
    out << QStringLiteral("   ") +
               (algumaTabela ? QStringLiteral("< Outras Tabelas >") : QStringLiteral("< Todas as Tabelas >"));
    out << RelLinhaColuna(QStringLiteral("< Todos os Campos >"), QStringLiteral("T"), QStringLiteral("T"));
  });
  return out;
}

// Nests three queries: users, the companies of each user, and the profiles held in each company.
QStringList LinhasPermUsuario(const QString& Condicao)
{
  TDatabase* db = RelBanco();
  const QString sistema = QXSApplication()->GetCodSistema();
  // GSISTEMA and GUSUARIO are not joined; the filter picks the current system and pairs it with
  // every user. Users without any permission therefore appear too and get the line written at the
  // end of the loop.
  QString sql = QStringLiteral(
      "SELECT CODSISTEMA, CODUSUARIO, GUSUARIO.NOME \rFROM GSISTEMA, GUSUARIO \rWHERE "
      "CODSISTEMA = :CODSISTEMA");
  if (!Condicao.trimmed().isEmpty())
    sql += QStringLiteral(" AND (") + Condicao + u')';
  sql += QStringLiteral("\rORDER BY CODUSUARIO");
  QStringList out;
  ForEachSQLRecordDB(db, sql, {sistema}, [&](TDataSet* U) {
    const QString usuario = RelTexto(U, "CODUSUARIO");
    out << QStringLiteral("Usuário: %1 - %2").arg(usuario, RelTexto(U, "NOME"));
    bool alguma = false;
    ForEachSQLRecordDB(
        db,
        QStringLiteral("SELECT P.CODCOLIGADA, C.NOMEFANTASIA, P.SUPERVISOR FROM GPERMIS P, GCOLIGADA C "
                       "WHERE P.CODUSUARIO = :1 AND P.CODSISTEMA = :2 AND C.CODCOLIGADA = P.CODCOLIGADA "
                       "ORDER BY P.CODCOLIGADA"),
        {usuario, sistema}, [&](TDataSet* C) {
          alguma = true;
          const int coligada = C->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
          // The number goes in first and the two texts go in together, so a "%3" inside a company
          // name is not taken for a placeholder.
          out << QStringLiteral("   Coligada: %1 - %2%3")
                     .arg(coligada)
                     .arg(RelTexto(C, "NOMEFANTASIA"), C->FieldByName(QStringLiteral("SUPERVISOR"))->AsInteger() == 1
                                                           ? QStringLiteral(" (Supervisor)")
                                                           : QString());
          // Collected before anything is written, because the caption depends on whether there are
          // any. Only profiles with STATUS 1 count, so a user whose profiles all have another
          // status is shown as having none.
          QStringList perfis;
          ForEachSQLRecordDB(
              db,
              QStringLiteral("SELECT U.CODPERFIL, P.NOME FROM GUSRPERFIL U, GPERFIL P WHERE "
                             "U.CODUSUARIO = :1 AND U.CODCOLIGADA = :2 AND U.CODSISTEMA = :3 "
                             "AND P.CODSISTEMA = U.CODSISTEMA AND P.CODPERFIL = U.CODPERFIL "
                             "AND P.STATUS = 1 ORDER BY U.INDICE, U.CODPERFIL"),
              {usuario, coligada, sistema}, [&](TDataSet* P) {
                perfis << QStringLiteral("         %1 (%2)").arg(RelTexto(P, "CODPERFIL"), RelTexto(P, "NOME"));
              });
          out << (perfis.isEmpty() ? QStringLiteral("      < sem perfis associados >")
                                   : QStringLiteral("      Perfis associados:"));
          out += perfis;
        });
    if (!alguma)
      out << QStringLiteral("   < sem permissões associadas >");
  });
  return out;
}

// Both reports come from the same walk over users, companies and menu items; Restricoes only
// decides which items are kept. An item counts as granted if a profile of this system, or of
// another one, gives the right in that company.
QStringList LinhasPermMenuUsuario(bool Restricoes, const QString& Condicao)
{
  TDatabase* db = RelBanco();
  const QString sistema = QXSApplication()->GetCodSistema();
  const QList<TItemMenuRel> menus = ListaMenusRelatorio(true);
  // Only users linked to a profile of this system, in whatever company, are reported.
  QString sql = QStringLiteral(
      "SELECT DISTINCT CODUSUARIO, NOME FROM GUSUARIO \rWHERE CODUSUARIO IN \r  (SELECT DISTINCT "
      "U.CODUSUARIO FROM GUSRPERFIL U \r   WHERE U.CODSISTEMA = :CODSISTEMA)");
  if (!Condicao.trimmed().isEmpty())
    sql += QStringLiteral(" \rAND (") + Condicao + u')';
  sql += QStringLiteral(" ORDER BY CODUSUARIO");
  QStringList out;
  // Only the permission report uses the [*] mark, so only it needs the legend. These lines must
  // come first and keep their opening words, by which BandaDaLinha recognises them and the page
  // header prints them.
  if (!Restricoes) {
    out << QStringLiteral("Observação: As permissões assinaladas com [*] são garantidas por outro(s) sistema(s).");
    out << QStringLiteral("Após o marcador é informado o nome de um sistema que está garantindo esta permissão.");
  }
  // The companies are the same for every user, so they are read once and kept.
  QList<QPair<int, QString>> coligadas;
  ForEachSQLRecordDB(db,
                     QStringLiteral("SELECT CODCOLIGADA, NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA > 0 ORDER BY "
                                    "CODCOLIGADA"),
                     {}, [&](TDataSet* C) {
                       coligadas << qMakePair(C->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                              RelTexto(C, "NOMEFANTASIA"));
                     });
  ForEachSQLRecordDB(db, sql, {sistema}, [&](TDataSet* U) {
    const QString usuario = RelTexto(U, "CODUSUARIO");
    out << QStringLiteral("Usuário: %1 - %2").arg(usuario, RelTexto(U, "NOME"));
    for (const auto& c : coligadas) {
      // A user may hold several profiles in a company, each with its own string of rights for the
      // same tag. The multi-hash keeps them all, whereas a plain hash would keep only the last.
      QMultiHash<int, QString> direitos;
      ForEachSQLRecordDB(db,
                         QStringLiteral(
                             "SELECT A.CODPERFIL, A.TAGMENU, A.PERMISSOES FROM GAUTZMENU A, GUSRPERFIL U, "
                             "GPERFIL P WHERE U.CODUSUARIO = :1 AND U.CODCOLIGADA = :2 AND U.CODSISTEMA = :3 "
                             "AND A.CODSISTEMA = U.CODSISTEMA AND A.CODPERFIL = U.CODPERFIL AND "
                             "P.CODSISTEMA = U.CODSISTEMA AND P.CODPERFIL = U.CODPERFIL AND P.STATUS = 1 "
                             "ORDER BY A.TAGMENU"),
                         {usuario, c.first, sistema}, [&](TDataSet* D) {
                           direitos.insert(D->FieldByName(QStringLiteral("TAGMENU"))->AsInteger(),
                                           RelTexto(D, "PERMISSOES"));
                         });
      out << QStringLiteral("   Coligada: %1%2")
                 .arg(c.second, direitos.isEmpty() ? QStringLiteral("  <Sem Acesso>") : QString());
      // Without any rights row here the company line alone says so; no items follow in either
      // report, and the other systems are not consulted.
      if (direitos.isEmpty())
        continue;
      for (const TItemMenuRel& m : menus) {
        bool aqui = false;
        // One profile that grants the right is enough.
        for (const QString& p : direitos.values(m.Tag))
          aqui = aqui || RelTemDireito(p, m.SubTag);
        QString outro;
        // Other systems are asked only if this one does not grant the right, which saves a query
        // for each item already granted.
        if (!aqui)
          ForEachSQLRecordDB(db,
                             QStringLiteral(
                                 "SELECT DISTINCT PERMISSOES, GSISTEMA.NOMESISTEMA FROM GAUTZMENU, GUSRPERFIL, "
                                 "GSISTEMA WHERE GUSRPERFIL.CODCOLIGADA = :1 AND GAUTZMENU.TAGMENU = :2 AND "
                                 "GAUTZMENU.CODSISTEMA <> :3 AND GUSRPERFIL.CODUSUARIO = :4 AND "
                                 "GUSRPERFIL.CODSISTEMA = GAUTZMENU.CODSISTEMA AND GUSRPERFIL.CODPERFIL = "
                                 "GAUTZMENU.CODPERFIL AND GSISTEMA.CODSISTEMA = GAUTZMENU.CODSISTEMA"),
                             {c.first, m.Tag, sistema, usuario}, [&](TDataSet* D) {
                               // Several systems may grant the right; the first one found is
                               // named.
                               if (outro.isEmpty() && RelTemDireito(RelTexto(D, "PERMISSOES"), m.SubTag))
                                 outro = RelTexto(D, "NOMESISTEMA");
                             });
        const bool concedido = aqui || !outro.isEmpty();
        // Skips granted items in the restriction report and items not granted in the permission
        // report.
        if (Restricoes == concedido)
          continue;
        QString linha = QStringLiteral("      ") + RecuoMenu(m.DescMenu) + m.DescMenu;
        // An item granted only elsewhere gets the mark if its tag is above 800000000; with a lower
        // tag it is listed without one.
        if (!Restricoes && !aqui && m.Tag > 800000000)
          linha += QStringLiteral(" [*] - %1").arg(outro);
        out << linha;
      }
    }
  });
  return out;
}

// Recognises a line by its opening words, blanks in front ignored, so the texts written by the
// three reports and the labels here must change together. A line that matches no label, such as a
// menu item or a field, is a detail.
TBandaRel BandaDaLinha(const QString& Linha)
{
  const QString l = Linha.trimmed();
  auto comeca = [&](std::initializer_list<const char*> Rotulos) {
    // The labels contain accented letters, hence the conversion from UTF-8.
    for (const char* r : Rotulos)
      if (l.startsWith(QString::fromUtf8(r)))
        return true;
    return false;
  };
  if (comeca({"Observação:", "Após o marcador"}))
    return brTitulo;
  if (comeca({"Cód. Perfil:", "Usuário:"}))
    return brGrupo;
  if (comeca({"Menus que podem ser acessados:", "Acesso a Tabelas e Campos:", "Coligada:", "Perfis associados:",
              "< sem permissões associadas >", "< sem perfis associados >"}))
    return brCabecalho;
  return brDetalhe;
}

// Prints nothing itself: it sets up the page and the two handlers that write when R runs. The
// handlers copy the title and the lines but refer to R, which must therefore outlive them.
void MontaRelatorioPermissoes(TQXReportSystem& R, const QString& Titulo, const QStringList& Linhas)
{
  R.Printer()->SelectPaper(QStringLiteral("A4"));
  R.Printer()->Orientation = poPortrait;
  // the title band opens the first page only
  R.OnPrintHeader = [&R, Titulo, Linhas](TReportSystem*) {
    // The lines are aligned with blanks, which needs a fixed-pitch font. Font and start position
    // are set on every page, before the test that limits the title to the first.
    R.SetFonte(QStringLiteral("Courier New"), 8);
    R.Home();
    if (R.CurrentPage() != 1)
      return;
    R.SetNegrito(true);
    R.ImprimeLinha(Titulo);
    R.SetNegrito(false);
    // Stops at the first line of another band, so only legend lines at the head of the list are
    // printed here.
    for (const QString& l : Linhas) {
      if (BandaDaLinha(l) != brTitulo)
        break;
      R.ImprimeLinha(l);
    }
    R.ImprimeLinha(QString());
  };
  R.OnPrint = [&R, Linhas](TReportSystem*) {
    bool inicio = true;
    for (const QString& l : Linhas) {
      const TBandaRel b = BandaDaLinha(l);
      // The page header has already printed these.
      if (b == brTitulo)
        continue;
      // each group starts after a blank line; groups and their headers in bold
      if (b == brGrupo && !inicio)
        R.ImprimeLinha(QString());
      inicio = false;
      R.SetNegrito(b != brDetalhe);
      R.ImprimeLinha(l);
      // Switched off after each line, so that bold does not carry over to whatever is printed
      // next.
      R.SetNegrito(false);
    }
  };
}

void ImprimeRelatorioPermissoes(const QString& Titulo, const QStringList& Linhas)
{
  // Must live until Executa is done, because the handlers refer to it.
  TQXReportSystem r;
  MontaRelatorioPermissoes(r, Titulo, Linhas);
  r.Executa();
}
