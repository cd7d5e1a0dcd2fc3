/*
 * Checks which picture stands for a financial entry, first as a name and then as an image held by
 * the pictures form. The fixture keeps a single entry, rewrites its columns for each case and asks
 * NomeBitmapLancamento for the name on a fixed day. The last test registers the financial modules,
 * creates the form through its registered creator and asks BitmapLancamento for images, which
 * exist only while that form lives.
 */
#include "MDFinanceiro.h"
#include "Main.h"
#include "PERegistro.h"
#include "PEmBmp.h"
#include "QXSMDI.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include <QtGui/QImage>
#include <QtWidgets/QLabel>

namespace {

class BitmapsDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    qxui::App();
    TabelasFinanceiras::SetUp();
    // Creates entry 1, the row that the UPDATE statements below rewrite.
    Lancamento(1, {}, {});
  }
  // The picture of entry 1 with these values, today being 10/03/2024.
  QString Nome(const char* Coluna, int PagRec, int Status, int NfOuDup, int Extrato, int Dias, int Parcial,
               int Liberado = 0, int Exportacao = 0)
  {
    const QDate hoje(2024, 3, 10);
    Exec(
        "UPDATE FLAN SET PAGREC = :1, STATUSLAN = :2, NFOUDUP = :3, STATUSEXTRATO = :4, DATAVENCIMENTO = :5, "
        "TEMCHEQUEPARCIAL = :6, LIBAUTORIZADA = :7, STATUSEXPORTACAO = :8 WHERE IDLAN = 1",
        {PagRec, Status, NfOuDup, Extrato,
         Dias == kSemData ? QVariant() : QVariant(QDateTime(hoje.addDays(Dias), QTime(0, 0))), Parcial, Liberado,
         Exportacao});
    return NomeBitmapLancamento(QString::fromLatin1(Coluna), AbreLancamento(1).get(), hoje);
  }
  // A marker for a null due date, not an offset. It must stay outside the offsets used by the
  // cases, which run from -5 to 7.
  static constexpr int kSemData = 9999;
};

}  // namespace

TEST_P(BitmapsDb, StatusPictureOfAnEntry)
{
  // For an open entry (status 0) the name is built in parts. A past date gives Vencido, the same
  // day Vencendo and a later one neither. Statement status 7 adds Cheq and 12 adds RCheq, followed
  // by Par when parcial is 0. So 0, 3, 12, -1, 0 gives bmpVencidoDupRCheqPar. With nfOuDup 1 the
  // cheque part is dropped, as in bmpVencidoNF, and a combination without a picture gives an empty
  // name.
  struct Caso {
    int status, nfOuDup, extrato, dias, parcial;
    const char* nome;
  } casos[] = {
      {0, 0, 0, -1, 0, "bmpVencido"},
      {0, 0, 0, kSemData, 0, "bmpVencido"},  // no due date counts as overdue
      {0, 0, 0, 0, 0, "bmpVencendo"},
      {0, 0, 0, 7, 0, ""},
      {1, 1, 7, -5, 0, "bmpErro"},
      {0, 2, 12, 7, 0, "bmpDupRCheqPar"},
      {0, 2, 12, 7, 1, "bmpDupRCheq"},
      {0, 0, 7, 7, 0, "bmpChequePar"},
      {0, 0, 7, 7, 1, "bmpCheque"},
      {0, 1, 7, 7, 0, ""},
      {0, 1, 0, 7, 0, "bmpNF"},
      {0, 3, 0, 7, 0, "bmpDuplicatinha"},
      {0, 2, 7, 7, 1, "bmpDuplicatinhaCheq"},
      {0, 0, 12, 7, 0, "bmpRCheqPar"},
      {0, 0, 7, -1, 1, "bmpVencidoCheq"},
      {0, 3, 12, -1, 0, "bmpVencidoDupRCheqPar"},
      {0, 1, 12, -1, 0, "bmpVencidoNF"},
      {0, 2, 0, 0, 0, "bmpVencendoDup"},
      {0, 0, 12, 0, 1, "bmpVencendoRCheq"},
      {0, 1, 0, 0, 0, "bmpVencendoNF"},
      {1, 0, 0, 0, 0, "bmpBaixado"},
      {1, 1, 0, 0, 0, "bmpBaixadoNF"},
      {1, 2, 0, 0, 0, "bmpBaixadoDup"},
      {1, 3, 0, 0, 0, ""},
      {1, 0, 7, 0, 0, "bmpBaixadoCheqPar"},
      {1, 2, 12, 0, 1, "bmpBaixadoDupRCheq"},
      {2, 3, 7, 0, 0, "bmpCancelado"},
      {3, 0, 0, 0, 0, "bmpBxAcordo"},
      {4, 0, 0, 0, 0, ""},
      {0, 4, 0, -1, 0, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Nome("Status", 1, c.status, c.nfOuDup, c.extrato, c.dias, c.parcial), QString::fromLatin1(c.nome))
        << c.status << " " << c.nfOuDup << " " << c.extrato << " " << c.dias << " " << c.parcial;
  // The same overdue entry has no picture in a column other than the two that carry one.
  EXPECT_EQ(Nome("Valor", 1, 0, 0, 0, -1, 0), "");
}

TEST_P(BitmapsDb, IconOfSideReleaseAndExport)
{
  // The name joins side, release and export: 2, 1, 8 gives Pag, Lib and ContIB. Export 3 shows
  // only while the entry is not released, so 2, 1, 3 shortens to bmpPagLib. A side other than 1 or
  // 2 gives an empty name.
  struct Caso {
    int pagRec, liberado, exportacao;
    const char* nome;
  } casos[] = {
      {2, 1, 8, "bmpPagLibContIB"},
      {1, 0, 7, "bmpRecContI"},
      {1, 1, 1, "bmpRecLibContI"},
      {2, 0, 2, "bmpPagContIB"},
      {2, 0, 3, "bmpPagContEstInc"},
      {2, 1, 3, "bmpPagLib"},
      {1, 0, 4, "bmpRecContEstBx"},
      {1, 0, 5, "bmpRecContCanc"},
      {1, 0, 0, "bmpRec"},
      {2, 1, 0, "bmpPagLib"},
      {3, 1, 0, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Nome("Icone", c.pagRec, 0, 0, 0, 0, 0, c.liberado, c.exportacao), QString::fromLatin1(c.nome))
        << c.pagRec << " " << c.liberado << " " << c.exportacao;
}

TEST_P(BitmapsDb, PicturesFormOfTheCompany)
{
  RegistraFinanceiroBase();
  // The destructor also runs when an ASSERT leaves the test early, so the registrations and the
  // working date do not reach later tests. Data is read at construction, before the date is
  // changed.
  struct Desfaz {
    QDate Data = PlenorbQX()->GetContextDate();
    ~Desfaz()
    {
      PlenorbQX()->SetContextDate(Data);
      UnregisterModuleCreator(QStringLiteral("TdmPeActions"));
      UnregisterModuleCreator(QStringLiteral("TPecunoBitmaps"));
      UnregisterModuleService(ServicoModulo::TabelaOpcionalFinanceira);
      InstalaParametrosFinanceiros(nullptr);
    }
  } desfaz;
  // made after the actions module, like every company's modules
  QStringList ordem;
  TObjectCreator criador;
  for (const auto& c : ModuleCreators()) {
    ordem << c.first;
    if (c.first == QLatin1String("TPecunoBitmaps"))
      criador = c.second;
  }
  // Stops here if the form was not registered, as the creator is called further down.
  ASSERT_TRUE(criador);
  EXPECT_LT(ordem.indexOf("TdmPeActions"), ordem.indexOf("TPecunoBitmaps"));
  // Before the form exists there is no image to return, and the call must cope with that.
  EXPECT_EQ(BitmapLancamento(QStringLiteral("Status"), AbreLancamento(1).get()), nullptr);
  {
    // The inner block frees the form at its end, so that the last check can see PecunoBitmaps()
    // become null.
    std::unique_ptr<QObject> form(criador(nullptr));
    TPecunoBitmaps* b = PecunoBitmaps();
    ASSERT_EQ(b, form.get());
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(b->Caption(), "Bitmaps");
    EXPECT_EQ(TPecunoBitmaps::Nomes().size(), 131);
    QStringList nomes = TPecunoBitmaps::Nomes();
    // removeDuplicates returns how many names it took out, so 0 means that all are distinct.
    EXPECT_EQ(nomes.removeDuplicates(), 0);
    EXPECT_EQ(b->findChildren<QLabel*>().size(), 131);
    // each picture is its own drawing
    QSet<QByteArray> desenhos;
    // Collects the raw pixels of each picture in a set, where equal drawings fall together.
    for (const QString& n : TPecunoBitmaps::Nomes()) {
      const QPixmap* p = b->Imagem(n);
      ASSERT_NE(p, nullptr) << n.toStdString();
      ASSERT_NE(b->findChild<QLabel*>(n), nullptr) << n.toStdString();
      const QImage i = p->toImage();
      desenhos.insert(QByteArray(reinterpret_cast<const char*>(i.constBits()), int(i.sizeInBytes())));
    }
    // At least 101 different drawings among 131 names, which leaves room for up to 30 repeats. The
    // pairs that must differ are compared one by one below.
    EXPECT_GT(desenhos.size(), 100);
    // Both names must exist, because the images are used without a null check.
    const auto difere = [&](const char* A, const char* B) {
      return b->Imagem(QString::fromLatin1(A))->toImage() != b->Imagem(QString::fromLatin1(B))->toImage();
    };
    EXPECT_TRUE(difere("bmpVencidoCheq", "bmpVencidoCheqPar"));
    EXPECT_TRUE(difere("bmpVencido", "bmpVencendo"));
    EXPECT_TRUE(difere("bmpVencido", "bmpBaixado"));
    EXPECT_TRUE(difere("bmpBaixadoCheq", "bmpBaixadoRCheq"));
    EXPECT_TRUE(difere("bmpPagContI", "bmpPagContIB"));
    EXPECT_TRUE(difere("bmpCli", "bmpCliGlob"));
    EXPECT_EQ(b->Imagem(QStringLiteral("bmpNada")), nullptr);
    // an entry row's picture, due before the working date
    PlenorbQX()->SetContextDate(QDate(2024, 3, 10));
    Exec(
        "UPDATE FLAN SET PAGREC = 1, STATUSLAN = 0, NFOUDUP = 0, STATUSEXTRATO = 0, DATAVENCIMENTO = :1, "
        "TEMCHEQUEPARCIAL = 0, LIBAUTORIZADA = 0, STATUSEXPORTACAO = 0 WHERE IDLAN = 1",
        {QDateTime(QDate(2024, 3, 9), QTime(0, 0))});
    // The entry is due one day before the working date, hence bmpVencido. Equal pointers mean that
    // the form's own image is returned, so a caller must not keep it beyond the form.
    EXPECT_EQ(BitmapLancamento(QStringLiteral("Status"), AbreLancamento(1).get()),
              b->Imagem(QStringLiteral("bmpVencido")));
    EXPECT_EQ(BitmapLancamento(QStringLiteral("Icone"), AbreLancamento(1).get()), b->Imagem(QStringLiteral("bmpRec")));
    EXPECT_EQ(BitmapLancamento(QStringLiteral("Valor"), AbreLancamento(1).get()), nullptr);
  }
  EXPECT_EQ(PecunoBitmaps(), nullptr);
}

QX_INSTANTIATE_DB_TEST(BitmapsDb);
