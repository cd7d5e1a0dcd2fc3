#include "PEdCfoRateio.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "UserAutz.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

bool RateioEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// The percentage typed, without thousands separators; a negative one counts as 0.
double RateioPercentual(const QLineEdit* Edit)
{
  QString texto = Edit->text().trimmed();
  texto.remove(u'.');
  texto.replace(u',', u'.');
  const double valor = texto.toDouble();
  return valor < 0 ? 0 : valor;
}

struct TRateioLado {
  QWidget* Pagina;
  QLineEdit* Codigo;
  QLineEdit* Percentual;
  QPushButton* Incluir;
  QPushButton* Excluir;
  TQXSDBGrid* Grade;
  TQXSDBEdit* Total;
  TQXSDBEdit* Diferenca;
};

TRateioLado RateioLado(QObject* Dono, QWidget* Pagina, const QString& Titulo, const QString& Grupo, const char* Sufixo,
                       TQXSDataSource* Fonte, TQXSDataSource* Totais)
{
  TRateioLado r{};
  r.Pagina = Pagina;
  auto* v = new QVBoxLayout(Pagina);
  auto* titulo = new QLabel(Titulo, Pagina);
  v->addWidget(titulo);
  auto* g = new QGroupBox(Grupo, Pagina);
  auto* f = new QFormLayout(g);
  r.Codigo = new QLineEdit(g);
  r.Codigo->setObjectName(QStringLiteral("cCOD%1Lookup").arg(QLatin1String(Sufixo)));
  r.Codigo->installEventFilter(Dono);
  auto* l = new QLabel(QStringLiteral("Códi&go:"), g);
  l->setBuddy(r.Codigo);
  f->addRow(l, r.Codigo);
  r.Percentual = new QLineEdit(QStringLiteral("0"), g);
  r.Percentual->setObjectName(QStringLiteral("ePercentual%1").arg(QLatin1String(Sufixo)));
  l = new QLabel(QStringLiteral("&Percentual:"), g);
  l->setBuddy(r.Percentual);
  f->addRow(l, r.Percentual);
  r.Incluir = new QPushButton(QStringLiteral("&Incluir"), g);
  r.Incluir->setObjectName(QStringLiteral("btnIncluirRateio%1").arg(QLatin1String(Sufixo)));
  f->addRow(QString(), r.Incluir);
  v->addWidget(g);
  r.Grade = new TQXSDBGrid(Pagina);
  r.Grade->setObjectName(QStringLiteral("GridRateio%1").arg(QLatin1String(Sufixo)));
  r.Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  r.Grade->SetDataSource(Fonte);
  v->addWidget(r.Grade, 1);
  auto* totais = new QHBoxLayout;
  const auto total = [&](const char* Campo, const QString& Rotulo) {
    auto* e = new TQXSDBEdit(Pagina);
    e->setObjectName(QStringLiteral("e%1%2").arg(QLatin1String(Campo), QLatin1String(Sufixo)));
    e->SetDataSource(Totais);
    e->SetDataField(QString::fromLatin1(Campo));
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    auto* lt = new QLabel(Rotulo, Pagina);
    lt->setBuddy(e);
    totais->addWidget(lt);
    totais->addWidget(e);
    return e;
  };
  r.Total = total("Total", QStringLiteral("Total Rateado:"));
  r.Diferenca = total("Diferenca", QStringLiteral("Diferença:"));
  totais->addStretch(1);
  r.Excluir = new QPushButton(QStringLiteral("&Excluir"), Pagina);
  r.Excluir->setObjectName(QStringLiteral("btnExcluirRateio%1").arg(QLatin1String(Sufixo)));
  totais->addWidget(r.Excluir);
  v->addLayout(totais);
  return r;
}

}  // namespace

TCfoRateios::TCfoRateios(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Rateios"));
  tsRateios = new QWidget;
  tsRateios->setObjectName(QStringLiteral("tsRateios"));
  Form->PageCtrl->addTab(tsRateios, QStringLiteral("Rateios"));
  Form->PageCtrl->setTabVisible(Form->PageCtrl->indexOf(tsRateios), false);
  for (TQXSDataSource** d : {&dsRatCCu, &dsRatDep, &dsTotalCCu, &dsTotalDep})
    *d = new TQXSDataSource(this);
  auto* v = new QVBoxLayout(tsRateios);
  PageCtrlRateio = new QTabWidget(tsRateios);
  PageCtrlRateio->setObjectName(QStringLiteral("PageCtrlRateio"));
  v->addWidget(PageCtrlRateio);
  tsRatCCu = new QWidget;
  tsRatCCu->setObjectName(QStringLiteral("tsRatCCu"));
  PageCtrlRateio->addTab(tsRatCCu, QStringLiteral("Centro de Custo"));
  tsRatDep = new QWidget;
  tsRatDep->setObjectName(QStringLiteral("tsRatDep"));
  PageCtrlRateio->addTab(tsRatDep, QStringLiteral("Departamento"));
  const TRateioLado c = RateioLado(this, tsRatCCu, QStringLiteral("Rateio por Centro de Custo"),
                                   QStringLiteral("Centros de Custo"), "CCu", dsRatCCu, dsTotalCCu);
  cCODCCUSTOLookup = c.Codigo;
  cCODCCUSTOLookup->setObjectName(QStringLiteral("cCODCCUSTOLookup"));
  ePercentualCCu = c.Percentual;
  btnIncluirRateioCCu = c.Incluir;
  btnExcluirRateioCCu = c.Excluir;
  GridRateioCCusto = c.Grade;
  GridRateioCCusto->setObjectName(QStringLiteral("GridRateioCCusto"));
  eTotalCCu = c.Total;
  eDiferencaCCu = c.Diferenca;
  for (const auto& [campo, titulo] :
       {std::pair{"CODCCUSTO", "Centro de Custo"}, std::pair{"NOME", "Nome"}, std::pair{"PERCENTUAL", "Percentual"}})
    GridRateioCCusto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  eHistoricoCCu = new QLineEdit(c.Percentual->parentWidget());
  eHistoricoCCu->setObjectName(QStringLiteral("eHistoricoCCu"));
  auto* lHistorico = new QLabel(QStringLiteral("&Histórico:"), eHistoricoCCu->parentWidget());
  lHistorico->setBuddy(eHistoricoCCu);
  if (auto* f = qobject_cast<QFormLayout*>(eHistoricoCCu->parentWidget()->layout()))
    f->insertRow(2, lHistorico, eHistoricoCCu);
  eHistoricoCCu->setVisible(false);
  lHistorico->setVisible(false);
  const TRateioLado d = RateioLado(this, tsRatDep, QStringLiteral("Rateio por Departamento"),
                                   QStringLiteral("Departamentos"), "Dep", dsRatDep, dsTotalDep);
  cCODDEPARTAMENTOLookup = d.Codigo;
  cCODDEPARTAMENTOLookup->setObjectName(QStringLiteral("cCODDEPARTAMENTOLookup"));
  ePercentualDep = d.Percentual;
  btnIncluirRateioDep = d.Incluir;
  btnExcluirRateioDep = d.Excluir;
  GridRateioDepto = d.Grade;
  GridRateioDepto->setObjectName(QStringLiteral("GridRateioDepto"));
  eTotalDep = d.Total;
  eDiferencaDep = d.Diferenca;
  for (const auto& [campo, titulo] : {std::pair{"CODFILIAL", "Filial"}, std::pair{"CODDEPARTAMENTO", "Departamento"},
                                      std::pair{"NOME", "Nome"}, std::pair{"PERCENTUAL", "Percentual"}})
    GridRateioDepto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  connect(btnIncluirRateioCCu, &QPushButton::clicked, this, Guarded([this] { btnIncluirRateioCCuClick(); }));
  connect(btnExcluirRateioCCu, &QPushButton::clicked, this, Guarded([this] { btnExcluirRateioCCuClick(); }));
  connect(btnIncluirRateioDep, &QPushButton::clicked, this, Guarded([this] { btnIncluirRateioDepClick(); }));
  connect(btnExcluirRateioDep, &QPushButton::clicked, this, Guarded([this] { btnExcluirRateioDepClick(); }));
}

void TCfoRateios::Liga()
{
  TdmCFOExt* dm = FForm->ModuloExt();
  if (!dm)
    return;
  dsRatCCu->SetDataSet(dm->qRatCcu);
  dsRatDep->SetDataSet(dm->qRatDep);
  dsTotalCCu->SetDataSet(dm->wtTotalRatCcu);
  dsTotalDep->SetDataSet(dm->wtTotalRatDep);
  AjustaRateios();
  if (!FForm->PageCtrl->isTabVisible(FForm->PageCtrl->indexOf(tsRateios)))
    return;
  for (TDataSet* q : {static_cast<TDataSet*>(dm->qRatCcu), static_cast<TDataSet*>(dm->qRatDep)})
    if (!q->Active())
      q->Open();
}

void TCfoRateios::AjustaRateios()
{
  const TPECXParametros* par = ParametrosPecuno();
  const bool ccusto = par->ObrigUsarRatCCu != 4;
  const bool depto = par->ObrigUsarRatDep != 4;
  FForm->PageCtrl->setTabVisible(FForm->PageCtrl->indexOf(tsRateios), ccusto || depto);
  PageCtrlRateio->setTabVisible(PageCtrlRateio->indexOf(tsRatCCu), ccusto);
  PageCtrlRateio->setTabVisible(PageCtrlRateio->indexOf(tsRatDep), depto);
}

namespace {

// A column right of the user; denied when no rights service answers.
bool RateioDireito(const char* Tabela, const char* Coluna, bool Alterar)
{
  try {
    TUserAutz autz;
    return Alterar ? autz.PodeAlterar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna))
                   : autz.PodeConsultar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna));
  } catch (const Exception&) {
    return false;
  }
}

void RateioColunaNome(TQXSDBGrid* Grade, bool Visivel)
{
  for (int i = 0; i < Grade->ColumnCount(); ++i)
    if (Grade->Columns(i)->FieldName == QLatin1String("NOME"))
      Grade->Columns(i)->SetVisible(Visivel);
  Grade->ApplyColumnLayout();
}

}  // namespace

void TCfoRateios::AjustaDireitos()
{
  RateioColunaNome(GridRateioCCusto, RateioDireito("FCFORATCCU", "CODCCUSTO", false));
  RateioColunaNome(GridRateioDepto, RateioDireito("FCFORATDEP", "CODDEPARTAMENTO", false));
  btnIncluirRateioCCu->setEnabled(RateioDireito("FCFORATCCU", "CODCOLIGADA", true) &&
                                  RateioDireito("FCFORATCCU", "CODCCUSTO", true));
  btnIncluirRateioDep->setEnabled(RateioDireito("FCFORATDEP", "CODCOLIGADA", true) &&
                                  RateioDireito("FCFORATDEP", "CODDEPARTAMENTO", true));
  btnExcluirRateioCCu->setEnabled(GridRateioCCusto->DataSource() != nullptr);
  btnExcluirRateioDep->setEnabled(GridRateioDepto->DataSource() != nullptr);
}

void TCfoRateios::btnIncluirRateioCCuClick()
{
  const QString codigo = cCODCCUSTOLookup->text().trimmed();
  if (codigo.isEmpty())
    return;
  TDataSet* r = FForm->ModuloExt()->qRatCcu;
  if (RateioEditando(r))
    r->Post();
  if (r->Locate(QStringLiteral("CODCCUSTO"), codigo))
    throw Exception(QStringLiteral("Este Centro de Custo já faz parte do rateio."));
  r->Insert();
  r->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(codigo);
  r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(RateioPercentual(ePercentualCCu));
  r->Post();
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::ExcluiRateio(TDataSet* R)
{
  if (R->Active() && !R->IsEmpty())
    R->Delete();
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::btnExcluirRateioCCuClick() { ExcluiRateio(FForm->ModuloExt()->qRatCcu); }

void TCfoRateios::btnIncluirRateioDepClick()
{
  const QString codigo = cCODDEPARTAMENTOLookup->text().trimmed();
  if (codigo.isEmpty())
    return;
  TdmCFOExt* dm = FForm->ModuloExt();
  TDataSet* r = dm->qRatDep;
  if (RateioEditando(r))
    r->Post();
  const QVariant filial = dm->CfoDef->Active() && !dm->CfoDef->IsEmpty()
                              ? dm->CfoDef->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant()
                              : QVariant();
  // only the departments of the default branch are offered
  const QVariant achado =
      ExecSQLValor(QStringLiteral("SELECT CODFILIAL FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 AND "
                                  "CODDEPARTAMENTO = :3"),
                   {CurrentCodColigada(), filial, codigo}, QVariant());
  if (filial.isNull() || achado.isNull())
    throw Exception(
        QStringLiteral("O departamento \"%1\" não pertence à filial default do cliente/fornecedor.").arg(codigo));
  if (r->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{filial, codigo}))
    throw Exception(QStringLiteral("Este departamento já faz parte do rateio."));
  r->Insert();
  r->FieldByName(QStringLiteral("CODFILIAL"))->SetAsVariant(filial);
  r->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetAsString(codigo);
  r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(RateioPercentual(ePercentualDep));
  r->Post();
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::btnExcluirRateioDepClick() { ExcluiRateio(FForm->ModuloExt()->qRatDep); }

bool TCfoRateios::eventFilter(QObject* Watched, QEvent* Event)
{
  // leaving a code proposes what lacks to 100
  if (Event->type() == QEvent::FocusOut) {
    if (Watched == cCODCCUSTOLookup)
      ePercentualCCu->setText(eDiferencaCCu->text());
    else if (Watched == cCODDEPARTAMENTOLookup)
      ePercentualDep->setText(eDiferencaDep->text());
  }
  return QObject::eventFilter(Watched, Event);
}
