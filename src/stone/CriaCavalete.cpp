/*
 * Runs a dialog that registers a new rack with its gross and net weights. Confirming checks the
 * typed values, refuses a code the company already has and inserts one ZCAVALETE row in a
 * transaction; only then does the dialog close with mrOk. The code reaches the callers through the
 * global CodigoNovoCavalete, which is written before the checks, so it stands for a created rack
 * only together with mrOk. When a settings file exists, an extra button works out the gross weight
 * from the net one.
 */
#include "CriaCavalete.h"
#include "MDMovimentoServ.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtXml/QDomDocument>

QString CodigoNovoCavalete;

namespace {

// Blanks are trimmed only for the conversion; the error quotes the text as typed. The
// EConvertError leaves Button1Click before its INSERT.
double PesoDigitado(const QString& Texto)
{
  double v = 0;
  if (!DbConvert::TryStrToFloat(Texto.trimmed(), v))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Texto));
  return v;
}

// Only shows the message and returns, so the caller has to stop by itself.
void ErroCavalete(const QString& Texto)
{
  Application->MessageBox(Texto, QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
}

}  // namespace

QString ArquivoParamsCavalete()
{
  return QDir(QxInstallRoot()).filePath(QStringLiteral("trivax/trivax.net/sparams.xml"));
}

TfdlgCavalete::TfdlgCavalete(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdlgCavalete"));
  SetCaption(QStringLiteral("Criação de Cavaletes"));
  SetBorderStyle(bsDialog);
  auto* layout = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  layout->addLayout(campos);
  const auto edit = [&](const char* Nome, const QString& Rotulo) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    campos->addRow(Rotulo, e);
    return e;
  };
  edCavalete = edit("edCavalete", QStringLiteral("Número do Cavalete:"));
  edPesoBruto = edit("edPesoBruto", QStringLiteral("Peso Bruto (Kg):"));
  edPesoLiquido = edit("edPesoLiquido", QStringLiteral("Peso Líquido (Kg):"));
  auto* botoes = new QHBoxLayout;
  layout->addLayout(botoes);
  btnPeso = AddButton(this, botoes, "btnPeso", QStringLiteral("PB"));
  btnPeso->setVisible(false);
  Button1 = AddButton(this, botoes, "Button1", QStringLiteral("Confirmar"));
  Button2 = AddButton(this, botoes, "Button2", QStringLiteral("Fechar"));
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(btnPeso, &QPushButton::clicked, this, Guarded([this] { btnPesoClick(); }));
  // Enter moves to the next control
  for (QLineEdit* e : {edCavalete, edPesoBruto, edPesoLiquido})
    connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  FormShow();
}

// Runs once, from the constructor, so a settings file that appears later brings up the button only
// in a new dialog.
void TfdlgCavalete::FormShow() { btnPeso->setVisible(QFile::exists(ArquivoParamsCavalete())); }

void TfdlgCavalete::btnPesoClick()
{
  QFile arquivo(ArquivoParamsCavalete());
  if (!arquivo.open(QIODevice::ReadOnly))
    return;
  QDomDocument doc;
  if (!doc.setContent(&arquivo))
    return;
  // each node in turn; one that is not a number, or an empty net weight, is passed over
  for (QDomElement p = doc.documentElement().firstChildElement(QStringLiteral("Params")); !p.isNull();
       p = p.nextSiblingElement(QStringLiteral("Params")))
    for (QDomElement n = p.firstChildElement(QStringLiteral("PesoCavalete")); !n.isNull();
         n = n.nextSiblingElement(QStringLiteral("PesoCavalete"))) {
      // Each sum starts from the net weight and not from the gross field, so nodes don't
      // accumulate and a second press changes nothing: net 1000 with nodes 50 and 60 leaves 1060,
      // the last readable node winning.
      double liquido = 0, cavalete = 0;
      if (DbConvert::TryStrToFloat(edPesoLiquido->text().trimmed(), liquido) &&
          DbConvert::TryStrToFloat(n.text().trimmed(), cavalete))
        edPesoBruto->setText(DbConvert::FloatToStr(liquido + cavalete));
    }
}

void TfdlgCavalete::Button1Click()
{
  CodigoNovoCavalete = edCavalete->text();
  if (CodigoNovoCavalete.isEmpty()) {
    ErroCavalete(QStringLiteral("Informe o Número do novo Cavalete !"));
    return;
  }
  // Compared only when both are filled. Equal weights pass; 100 gross against 120 net is refused.
  if (!edPesoBruto->text().isEmpty() && !edPesoLiquido->text().isEmpty() &&
      PesoDigitado(edPesoBruto->text()) < PesoDigitado(edPesoLiquido->text())) {
    ErroCavalete(QStringLiteral("O peso líquido não pode ser superior ao peso bruto !"));
    return;
  }
  const int coligada = CurrentCodColigada();
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM ZCAVALETE(NOLOCK) WHERE CODCOLIGADA=:A AND CODCAVALETE=:B"),
                {coligada, CodigoNovoCavalete})) {
    edCavalete->selectAll();
    edCavalete->setFocus();
    throw Exception(QStringLiteral("Este cavalete já existe !"));
  }
  // Both texts are converted before the transaction opens, so a weight that can't be read stops
  // here with nothing written.
  const double bruto = PesoDigitado(edPesoBruto->text()), liquido = PesoDigitado(edPesoLiquido->text());
  EmTransacaoMov([&] {
    // The rack starts active, with QTDEMAXLOTES 0 and its own code as description. DATACRIACAO
    // comes from the server's clock, not the workstation's.
    ExecSQLCommand(QStringLiteral("INSERT INTO ZCAVALETE (CODCOLIGADA,CODCAVALETE,QTDEMAXLOTES,ATIVO,DESCRICAO,"
                                  "PESOBRUTO,PESOLIQUIDO,DATACRIACAO,USUARIOCRIACAO) VALUES "
                                  "(:A,:B,:C,1,:d,:E,:F,GETDATE(),:USU)"),
                   {coligada, CodigoNovoCavalete, 0, CodigoNovoCavalete, bruto, liquido,
                    QXSApplication()->GetCodUsuario()});
  });
  SetModalResult(mrOk);
}

void TfdlgCavalete::Button2Click() { SetModalResult(mrCancel); }
