/*
 * Shows the data and usage readings of a maintenance object and, when it is part of a larger one,
 * of the object at the top of its hierarchy. MostraDadosObjetoManut checks the id and the module's
 * tables, then has Prepara fill the dialog before it is shown. Prepara finds the top with
 * ObjetoRnRaiz and calls PreencheGrupo for one or two groups of the same layout built by
 * CriaGrupo. The fields are read only and nothing is written to the database.
 */
#include "RNdDadosObjetoManut.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// The tables queried by ObjetoRnRaiz and PreencheGrupo. A query on a further table needs its name
// here, or the installed check no longer covers it.
const char* const kTabelasManutencao[] = {"RNOBJOFICINA", "RNTIPOOBJ",       "RNMODELO",
                                          "RNSUBMODELO",  "RNHISTINDICADOR", "RNPARAMSGERAIS"};

// A reading or flag column of indicator N (1 to 5).
QString RnColuna(const char* Prefixo, int N) { return QString::fromLatin1(Prefixo) + QString::number(N); }

// A missing row and a null column both become an empty text, which ObjetoRnRaiz takes as "no
// parent".
QString RnTexto(const QVariant& V) { return V.isNull() ? QString() : V.toString(); }

// Two decimals with a decimal comma and no thousands mark: 1234.5 gives "1234,50". Null gives an
// empty text, so a missing reading is not mistaken for 0,00.
QString RnNumero(TField* F)
{
  return F->IsNull() ? QString() : QString::number(F->AsFloat(), 'f', 2).replace(u'.', u',');
}

QLineEdit* RnEdit(QWidget* Pai, const QString& Nome)
{
  auto* e = new QLineEdit(Pai);
  e->setObjectName(Nome);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// One missing table is enough for the module to count as not installed.
bool ModuloManutencaoInstalado()
{
  for (const char* t : kTabelasManutencao)
    if (!ExisteTabela(DefaultConnection(), QString::fromLatin1(t)))
      return false;
  return true;
}

// Climbs by IDOBJOFPAI with one query per level. For A under B under C it returns C; an object
// without a parent, or not found, returns itself. If A is under B and B under A, starting at A
// returns B.
QString ObjetoRnRaiz(int CodColigada, const QString& IdObjOf)
{
  QString atual = IdObjOf;
  // Starts with the object itself, so one that names itself as parent also ends the climb.
  QSet<QString> vistos{atual};
  for (;;) {
    const QString pai = RnTexto(ExecSQLValor(QStringLiteral("SELECT IDOBJOFPAI FROM RNOBJOFICINA WHERE CODCOLIGADA = "
                                                            ":1 AND IDOBJOF = :2"),
                                             {CodColigada, atual}, QVariant()))
                            .trimmed();
    // a hierarchy that loops stops at the last object not yet seen
    if (pai.isEmpty() || vistos.contains(pai))
      return atual;
    vistos.insert(pai);
    atual = pai;
  }
}

TfdDadoObjetoManut::TfdDadoObjetoManut(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdDadoObjetoManut"));
  SetCaption(QStringLiteral("Dados do Objeto de manutenção"));
  auto* v = new QVBoxLayout(this);
  lblRegistro = new QLabel(this);
  lblRegistro->setObjectName(QStringLiteral("lblRegistro"));
  QFont negrito = lblRegistro->font();
  negrito.setBold(true);
  lblRegistro->setFont(negrito);
  v->addWidget(lblRegistro);
  CriaGrupo(Raiz, "gbRaiz", QStringLiteral("Dados do Objeto de Manutenção Raiz:"));
  CriaGrupo(Objeto, "gbObjeto", QStringLiteral("Dados do Objeto de Manutenção:"));
  v->addWidget(Raiz.Grupo);
  v->addWidget(Objeto.Grupo);
  v->addStretch(1);
}

TfdDadoObjetoManut::~TfdDadoObjetoManut() = default;

// Builds one group and stores its widgets in G. The widgets belong to the Qt parents they are
// given, so G holds plain pointers.
void TfdDadoObjetoManut::CriaGrupo(TGrupoObjeto& G, const char* Nome, const QString& Titulo)
{
  // Drops the "gb" and uses the rest to keep the object names of the two groups apart: "gbRaiz"
  // gives "Raiz", and from it "IdObjOfRaiz" and "gbIndicador1Raiz".
  const QString sufixo = QString::fromLatin1(Nome).mid(2);
  G.Grupo = new QGroupBox(Titulo, this);
  G.Grupo->setObjectName(QString::fromLatin1(Nome));
  auto* g = new QGridLayout(G.Grupo);
  // These two labels start without text because their captions come from the object's type, in
  // PreencheGrupo.
  G.lblIdObjOf = new QLabel(G.Grupo);
  G.IdObjOf = RnEdit(G.Grupo, QStringLiteral("IdObjOf") + sufixo);
  G.lblIdObjOf2 = new QLabel(G.Grupo);
  G.IdObjOf2 = RnEdit(G.Grupo, QStringLiteral("IdObjOf2") + sufixo);
  G.DscTipoObj = RnEdit(G.Grupo, QStringLiteral("DscTipoObj") + sufixo);
  G.DscModelo = RnEdit(G.Grupo, QStringLiteral("DscModelo") + sufixo);
  G.DscSubModelo = RnEdit(G.Grupo, QStringLiteral("DscSubModelo") + sufixo);
  g->addWidget(G.lblIdObjOf, 0, 0);
  g->addWidget(G.IdObjOf, 0, 1);
  g->addWidget(G.lblIdObjOf2, 0, 2);
  g->addWidget(G.IdObjOf2, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Tipo:"), G.Grupo), 1, 0);
  g->addWidget(G.DscTipoObj, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Modelo:"), G.Grupo), 1, 2);
  g->addWidget(G.DscModelo, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Sub-Modelo:"), G.Grupo), 2, 0);
  g->addWidget(G.DscSubModelo, 2, 1, 1, 3);
  auto* indicadores = new QHBoxLayout;
  // Index i holds indicator i + 1, here and in PreencheGrupo. All five boxes are made, and those
  // not in use are hidden later.
  for (int i = 0; i < 5; ++i) {
    auto* p = new QGroupBox(G.Grupo);
    p->setObjectName(QStringLiteral("gbIndicador%1%2").arg(i + 1).arg(sufixo));
    auto* f = new QGridLayout(p);
    G.ValorMedidor[i] = RnEdit(p, QStringLiteral("ValorMedidor%1%2").arg(i + 1).arg(sufixo));
    G.ValorAcumulado[i] = RnEdit(p, QStringLiteral("ValorAcumulado%1%2").arg(i + 1).arg(sufixo));
    f->addWidget(new QLabel(QStringLiteral("Medidor:"), p), 0, 0);
    f->addWidget(G.ValorMedidor[i], 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Acumulado:"), p), 1, 0);
    f->addWidget(G.ValorAcumulado[i], 1, 1);
    G.Indicador[i] = p;
    indicadores->addWidget(p);
  }
  g->addLayout(indicadores, 3, 0, 1, 4);
}

// Overwrites the group's texts on each call, so nothing remains from an object shown before. Data
// counts as a whole day: for 10 May the limit is before 11 May 0:00, so a reading taken on 10 May
// at 18:30 is included.
void TfdDadoObjetoManut::PreencheGrupo(TGrupoObjeto& G, int CodColigada, const QString& IdObjOf, const QDate& Data)
{
  // The outer joins keep the object's row when its type, model or sub-model is missing; those
  // texts are then empty.
  const auto o = OpenSQLQuery(
      QStringLiteral("SELECT O.IDOBJOF, O.IDOBJOF2, T.IDTIPOOBJ, T.DESCRICAO AS DSCTIPOOBJ, T.DESCIDOBJOF, "
                     "T.DESCIDOBJOF2, M.MODELO AS DSCMODELO, S.DESCRICAO AS DSCSUBMODELO, O.USAINDICADORUSO1, "
                     "O.USAINDICADORUSO2, O.USAINDICADORUSO3, O.USAINDICADORUSO4, O.USAINDICADORUSO5 FROM RNOBJOFICINA "
                     "O LEFT JOIN RNTIPOOBJ T ON T.CODCOLIGADA = O.CODCOLIGADA AND T.IDTIPOOBJ = O.IDTIPOOBJ LEFT JOIN "
                     "RNMODELO M ON M.CODCOLIGADA = O.CODCOLIGADA AND M.CODMODELO = O.CODMODELO LEFT JOIN RNSUBMODELO "
                     "S ON S.CODCOLIGADA = O.CODCOLIGADA AND S.CODSUBMODELO = O.CODSUBMODELO WHERE O.CODCOLIGADA = :1 "
                     "AND O.IDOBJOF = :2"),
      {CodColigada, IdObjOf});
  // With no row for the object, each text comes back empty instead of reading a field of an empty
  // result.
  const auto texto = [&o](const char* Campo) {
    return o->IsEmpty() ? QString() : o->FieldByName(QLatin1String(Campo))->AsString();
  };
  G.lblIdObjOf->setText(texto("DESCIDOBJOF"));
  G.lblIdObjOf2->setText(texto("DESCIDOBJOF2"));
  G.IdObjOf->setText(texto("IDOBJOF"));
  G.IdObjOf2->setText(texto("IDOBJOF2"));
  G.DscTipoObj->setText(texto("DSCTIPOOBJ"));
  G.DscModelo->setText(texto("DSCMODELO"));
  G.DscSubModelo->setText(texto("DSCSUBMODELO"));
  // the readings of the last collection on or before the date
  const auto leitura =
      OpenSQLQuery(QStringLiteral(
                       "SELECT * FROM RNHISTINDICADOR WHERE CODCOLIGADA = :1 AND IDOBJOF = :2 AND DATACOLETA = (SELECT "
                       "MAX(H.DATACOLETA) FROM RNHISTINDICADOR H WHERE H.CODCOLIGADA = :3 AND H.IDOBJOF = :4 AND "
                       "H.DATACOLETA < :5)"),
                   {CodColigada, IdObjOf, CodColigada, IdObjOf, QDateTime(Data.addDays(1), QTime(0, 0))});
  // The indicator names are set per company, not per object, so both groups show the same titles.
  const auto nomes = OpenSQLQuery(QStringLiteral("SELECT * FROM RNPARAMSGERAIS WHERE CODCOLIGADA = :1"), {CodColigada});
  for (int i = 0; i < 5; ++i) {
    // The object decides which indicators it uses. For i = 2 the flag is USAINDICADORUSO3 and the
    // readings are VALORMEDIDOR3 and VALORACUMULADO3.
    const bool usa = !o->IsEmpty() && o->FieldByName(RnColuna("USAINDICADORUSO", i + 1))->AsInteger() == 1;
    G.Indicador[i]->setVisible(usa);
    const QString nome =
        nomes->IsEmpty() ? QString() : nomes->FieldByName(RnColuna("NOMEINDICADORUSO", i + 1))->AsString();
    G.Indicador[i]->setTitle(QStringLiteral("%1:").arg(nome));
    // An indicator in use without any collection up to the date stays visible with empty values.
    const bool lido = usa && !leitura->IsEmpty();
    G.ValorMedidor[i]->setText(lido ? RnNumero(leitura->FieldByName(RnColuna("VALORMEDIDOR", i + 1))) : QString());
    G.ValorAcumulado[i]->setText(lido ? RnNumero(leitura->FieldByName(RnColuna("VALORACUMULADO", i + 1))) : QString());
  }
}

void TfdDadoObjetoManut::Prepara(int CodColigada, const QString& IdObjOf, const QDate& Data)
{
  const QString raiz = ObjetoRnRaiz(CodColigada, IdObjOf);
  // An object that is its own root would show the same data twice, so the upper group is hidden
  // and not filled.
  const bool temRaiz = raiz != IdObjOf;
  Raiz.Grupo->setVisible(temRaiz);
  if (temRaiz)
    PreencheGrupo(Raiz, CodColigada, raiz, Data);
  PreencheGrupo(Objeto, CodColigada, IdObjOf, Data);
  // Must follow PreencheGrupo for Objeto, because the heading is put together from the texts of
  // that group.
  ChildCtrlChangeCaption();
  // shorter without the root's group; the hidden indicators take no width
  adjustSize();
  // Caps the width after adjustSize has set it: a dialog 900 wide is brought down to 760, a
  // narrower one keeps its size.
  resize(qMin(width(), 760), height());
}

// Reads the group's fields, not the database. The single arg call keeps a percent sign within a
// description from being taken as a marker.
void TfdDadoObjetoManut::ChildCtrlChangeCaption()
{
  lblRegistro->setText(
      QStringLiteral("%1 %2 %3").arg(Objeto.DscTipoObj->text(), Objeto.DscModelo->text(), Objeto.DscSubModelo->text()));
}

void MostraDadosObjetoManut(int CodColigada, const QString& IdObjOf, const QDate& Data)
{
  if (IdObjOf.trimmed().isEmpty())
    return;
  // Asked before the dialog is made, since the queries in Prepara would fail on missing tables.
  if (!ModuloManutencaoInstalado()) {
    MessageDlg(QStringLiteral("Os dados do objeto de manutenção não estão disponíveis: o módulo de manutenção não "
                              "está instalado neste banco de dados."),
               mtInformation, mbOK);
    return;
  }
  auto* f = new TfdDadoObjetoManut(nullptr);
  // Covers an exception in Prepara as well as the normal end of ShowModal.
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->Prepara(CodColigada, IdObjOf, Data);
  f->ShowModal();
}
